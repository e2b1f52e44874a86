#pragma once
/// The view of one event board cell: a checkerboard tile and the selection cursor.
#include <memory>

#include "engine/tween/TweenHandle.h"
#include "frame/assets/Entity.h"

namespace eng {
class GameObject;
class SpriteRenderer;
} // namespace eng
class MiniBoard_Cell;
class MiniBoard_ItemObject;

class MiniBoard_CellObject : public Entity {
public:
    static constexpr std::string_view TYPE_NAME = "MiniBoard_CellObject";
    /// Followed by the event type's name: each event has its own cell look.
    static constexpr const char* ASSET_PREFIX = "MiniBoard_CellObject_";
    static constexpr float CURSOR_DURATION = 0.3f;

    /// First call only: finds "CellSprite" and "Cursor".
    bool Initialize() override;
    MiniBoard_Cell* Cell() const { return _cell.lock().get(); }
    /// Named "Cell[x, y]", under the board view at the cell's centre, scaled to the cell size; the tile shows
    /// where x + y is even; no cursor.
    void Set(MiniBoard_Cell* cell);
    /// On every selection change: the cursor pops in on the cell of the selected item (not again when it is
    /// shown already) and hides elsewhere.
    void OnSelect(MiniBoard_ItemObject* selected);
    bool IsCursorShown() const;
    bool IsTileShown() const;

    void OnRelease() override;

protected:
    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<MiniBoard_Cell> _cell;
    eng::SpriteRenderer* _cellSprite = nullptr;
    eng::GameObject* _cursor = nullptr;
    eng::TweenHandle _cursorTween;
};
