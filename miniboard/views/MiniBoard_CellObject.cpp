/*
 * Places a cell's view on the board and shows the cursor while its cell is selected. Set takes the
 * parent and the size from the board's view, so that view has to be laid out first. While enabled,
 * the view listens for selection changes and asks its own cell for the state instead of reading
 * the event's argument. Release stops the cursor tween and lets go of the cell.
 */
#include "miniboard/views/MiniBoard_CellObject.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Cell.h"
#include "miniboard/views/MiniBoard_BoardObject.h"

bool MiniBoard_CellObject::Initialize() {
    if (!Entity::Initialize()) return false;
    _cellSprite = Extensions::FindChild<eng::SpriteRenderer>(GetGameObject(), "CellSprite");
    _cursor = Extensions::FindChild(GetGameObject(), "Cursor");
    return true;
}

void MiniBoard_CellObject::OnEnable() {
    // Removing first keeps a single registration even if enabling runs twice in a row.
    GameEvents::OnMiniBoardItemSelect.Remove(this, &MiniBoard_CellObject::OnSelect);
    GameEvents::OnMiniBoardItemSelect.Add(this, &MiniBoard_CellObject::OnSelect);
}

void MiniBoard_CellObject::OnDisable() {
    GameEvents::OnMiniBoardItemSelect.Remove(this, &MiniBoard_CellObject::OnSelect);
}

void MiniBoard_CellObject::OnRelease() {
    _cursorTween.Kill();
    _cell.reset();
}

void MiniBoard_CellObject::Set(MiniBoard_Cell* cell) {
    Initialize();
    _cell = cell ? cell->weak_from_this() : std::weak_ptr<MiniBoard_Cell>();
    if (!cell) return;
    GetGameObject()->SetName(fmt::format("Cell[{0}, {1}]", cell->X(), cell->Y()));
    MiniBoard_BoardObject* board = cell->Board() ? cell->Board()->Object() : nullptr;
    eng::Transform& t = GetTransform();
    t.SetParent(board ? &board->GetTransform() : nullptr, false);
    t.SetLocalPosition({cell->Position().x, cell->Position().y, 0});
    t.SetLocalRotation(eng::Quat::Identity());
    const eng::Vec2 size = board ? board->GetCellSize() : eng::Vec2{1, 1};
    // Item views hang under this transform at scale 1, so they take their size from it too.
    t.SetLocalScale({size.x, size.y, 1});
    // Cells (0, 0) and (1, 1) have even sums and show the tile; (1, 0) gives 1 and hides it.
    if (_cellSprite) _cellSprite->GetGameObject()->SetActive((cell->X() + cell->Y()) % 2 == 0);
    // A pop-in begun for the former cell must not go on scaling the cursor after the view is bound
    // anew.
    _cursorTween.Kill();
    if (_cursor) _cursor->SetActive(false);
}

void MiniBoard_CellObject::OnSelect(MiniBoard_ItemObject*) {
    MiniBoard_Cell* cell = Cell();
    if (!_cursor || !cell) return;
    // Brings a running pop-in to its end, so a cursor that stays shown is at full scale.
    _cursorTween.Complete();
    if (cell->IsEmpty() || !cell->IsSelected()) {
        _cursor->SetActive(false);
        return;
    }
    // The selection is still on this cell; starting again from scale 0 would make the cursor
    // flicker.
    if (_cursor->ActiveSelf()) return;
    eng::Transform& t = _cursor->GetTransform();
    t.SetLocalScale({0, 0, 0});
    _cursor->SetActive(true);
    _cursorTween = eng::Tweens::Scale(t, 1.0f, CURSOR_DURATION).SetEase(eng::Ease::OutBack).SetLink(_cursor);
}

bool MiniBoard_CellObject::IsCursorShown() const {
    return _cursor && _cursor->ActiveSelf();
}

bool MiniBoard_CellObject::IsTileShown() const {
    return _cellSprite && _cellSprite->GetGameObject()->ActiveSelf();
}
