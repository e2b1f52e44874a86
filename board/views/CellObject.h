#pragma once
/// The view of one board cell, placed at the cell's position under the board view and parent of the cell's
/// item view: the darker checker square, the level badge of a locked cell, the selection cursor and the two
/// order marks (asked for by an open order, completes an order).
#include "engine/tween/TweenHandle.h"
#include "frame/assets/Entity.h"

namespace eng {
class GameObject;
class SpriteRenderer;
} // namespace eng
class Cell;
class CellLockClicker;
class ItemObject;

/// Main thread only.
class CellObject : public Entity {
public:
    static constexpr float SCALE_DURATION = 0.25f;
    static constexpr float CURSOR_DURATION = 0.3f;
    static constexpr float CHECK_SCALE = 0.4f;
    static constexpr float HIGHLIGHT_SCALE = 1.0f;

    static constexpr const char* UNLOCK = "Unlock";
    static constexpr const char* CELL_SPRITE = "CellSprite";
    static constexpr const char* CURSOR = "Cursor";
    static constexpr const char* CHECK = "Check";
    static constexpr const char* HIGHLIGHT = "Highlight";

    /// First call only: finds the children.
    bool Initialize() override;

    Cell* GetCell() const { return _cell; }
    /// Binds the cell: name "Cell{x}_{y}", placed at the cell's position under the board view, marks hidden,
    /// badge and square drawn for the cell; from then on it listens to selection, item and order changes.
    virtual void Set(Cell* cell);
    /// Redraws the lock badge and the checker square after the cell opened.
    virtual void UnlockCell();

    /// The cursor follows the selected item view; hidden while a sold item can still be taken back.
    void OnSelect(ItemObject* selected);
    void OnHighlight(ItemObject* selected);
    /// The check when an open order asks for the cell's item, the highlight when the item completes one.
    void OnHighlight();

    /// Going back to its pool: stops listening and forgets the cell, whose board may be gone already.
    void OnRelease() override;

    CellLockClicker* LockClicker() const { return _lockClicker; }
    eng::SpriteRenderer* CellSprite() const { return _cellSprite; }
    eng::GameObject* Cursor() const { return _cursor; }
    eng::GameObject* Check() const { return _check; }
    eng::GameObject* Highlight() const { return _highlight; }
    eng::GameObject* LevelLock() const { return _levelLock; }

protected:
    bool WantsUpdate() const override { return false; }
    /// Pooled views come back enabled without a new first set-up, so listening follows enable and disable.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void DrawLock();
    /// Shows the mark at its scale with a pop-in unless it is shown already; hides it at once.
    static void ShowMark(eng::GameObject* mark, bool show, float scale, eng::TweenHandle& tween);

    Cell* _cell = nullptr;
    CellLockClicker* _lockClicker = nullptr;
    eng::SpriteRenderer* _cellSprite = nullptr;
    eng::GameObject* _cursor = nullptr;
    eng::GameObject* _check = nullptr;
    eng::GameObject* _highlight = nullptr;
    eng::GameObject* _levelLock = nullptr;
    eng::TweenHandle _cursorTween;
    eng::TweenHandle _checkTween;
    eng::TweenHandle _highlightTween;
};
