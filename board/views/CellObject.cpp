/*
 * Draws one cell and keeps its marks in step with the game events. Set binds the cell, places the
 * view and resets every mark; after that the selection event drives the cursor, and selection,
 * item and order events drive the two order marks. Listening needs both a bound cell and an active
 * object, so Set and OnEnable each subscribe when the other condition already holds. The handlers
 * read their state from the cell, not from the event's argument.
 */
#include "board/views/CellObject.h"

#include <string>

#include "board/model/Board.h"
#include "board/model/Cell.h"
#include "board/scene/BoardServices.h"
#include "board/views/BoardObject.h"
#include "board/views/CellLockClicker.h"
#include "data/CellData.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"

bool CellObject::Initialize() {
    if (!Entity::Initialize()) return false;
    eng::GameObject* self = GetGameObject();
    _levelLock = Extensions::FindChild(self, UNLOCK);
    // The badge's tap handler lives on the badge; a template without one gets it here.
    _lockClicker = _levelLock ? _levelLock->GetOrAddComponent<CellLockClicker>() : nullptr;
    _cellSprite = Extensions::FindChild<eng::SpriteRenderer>(self, CELL_SPRITE);
    _cursor = Extensions::FindChild(self, CURSOR);
    _check = Extensions::FindChild(self, CHECK);
    _highlight = Extensions::FindChild(self, HIGHLIGHT);
    if (_lockClicker) _lockClicker->Initialize();
    return true;
}

void CellObject::OnEnable() {
    // An enable that comes before Set has no cell to show; Set subscribes later in that case.
    if (IsInitialized() && _cell) Subscribe();
}

void CellObject::OnDisable() {
    Unsubscribe();
}

void CellObject::OnDestroy() {
    Unsubscribe();
    OnRelease();
}

void CellObject::OnRelease() {
    Unsubscribe();
    _cell = nullptr;
}

void CellObject::Subscribe() {
    // Remove first: a view that is enabled again never listens twice.
    Unsubscribe();
    GameEvents::OnItemSelect.Add(this, &CellObject::OnSelect);
    // OnHighlight is overloaded, so the cast picks the version that matches the event's signature.
    // Unsubscribe must name the same overloads to remove them.
    GameEvents::OnItemSelect.Add(this,
                                 static_cast<void (CellObject::*)(ItemObject*)>(&CellObject::OnHighlight));
    GameEvents::OnSetItem.Add(this, static_cast<void (CellObject::*)()>(&CellObject::OnHighlight));
    GameEvents::OnNewOrderAppear.Add(this, static_cast<void (CellObject::*)()>(&CellObject::OnHighlight));
}

void CellObject::Unsubscribe() {
    GameEvents::OnItemSelect.Remove(this, &CellObject::OnSelect);
    GameEvents::OnItemSelect.Remove(this,
                                    static_cast<void (CellObject::*)(ItemObject*)>(&CellObject::OnHighlight));
    GameEvents::OnSetItem.Remove(this, static_cast<void (CellObject::*)()>(&CellObject::OnHighlight));
    GameEvents::OnNewOrderAppear.Remove(this, static_cast<void (CellObject::*)()>(&CellObject::OnHighlight));
}

void CellObject::Set(Cell* cell) {
    Initialize();
    _cell = cell;
    // A null cell only stops the listening; name, place and marks stay as they were.
    if (!cell) {
        Unsubscribe();
        return;
    }
    // An inactive view is not subscribed here; OnEnable does it once the view is shown.
    if (GetGameObject()->ActiveInHierarchy()) Subscribe();
    if (_lockClicker) _lockClicker->Set(cell->Data() ? cell->Data()->unlockData.get() : nullptr);

    GetGameObject()->SetName("Cell" + std::to_string(cell->X()) + "_" + std::to_string(cell->Y()));
    BoardObject* board = cell->GetBoard() ? cell->GetBoard()->Object() : nullptr;
    eng::Transform& t = GetTransform();
    t.SetParent(board ? &board->GetTransform() : nullptr, false);
    t.SetLocalPosition({cell->Position().x, cell->Position().y, 0});
    t.SetLocalRotation(eng::Quat::Identity());
    t.SetLocalScale({1, 1, 1});

    // A pop-in still running from the previous cell would go on scaling a mark that is now hidden
    // and reused.
    _cursorTween.Kill();
    _checkTween.Kill();
    _highlightTween.Kill();
    for (eng::GameObject* mark : {_cursor, _check, _highlight})
        if (mark) mark->SetActive(false);
    DrawLock();
}

void CellObject::UnlockCell() {
    DrawLock();
}

void CellObject::DrawLock() {
    if (!_cell) return;
    const int x = _cell->X(), y = _cell->Y();
    // Cells of LOCKED_ROW never show a level badge, even while locked.
    if (_levelLock) _levelLock->SetActive(_cell->IsLocked() && y != BoardPrefs::LOCKED_ROW);
    if (_cellSprite) {
        BoardPrefs* prefs = Prefs::Get<BoardPrefs>();
        const bool bottomRowOpen = prefs && prefs->IsBottomRowUnlocked();
        // Only odd squares are drawn: cell (2, 3) sums to 5 and gets one, cell (2, 2) sums to 4
        // and does not. In LOCKED_ROW they also wait until the bottom row is unlocked; without
        // prefs it counts as locked.
        _cellSprite->SetEnabled((x + y) % 2 == 1 && (bottomRowOpen || y != BoardPrefs::LOCKED_ROW));
    }
}

void CellObject::OnSelect(ItemObject*) {
    if (!_cursor || !_cell) return;
    // Finishes a running pop-in at full size, because a cursor that stays shown returns early
    // below without a new tween.
    _cursorTween.Complete();
    if (_cell->IsEmpty() || !_cell->IsSelected() || BoardServices::ReturnObject()) {
        _cursorTween.Kill();
        _cursor->SetActive(false);
        return;
    }
    if (_cursor->ActiveSelf()) return;
    _cursor->SetActive(true);
    eng::Transform& t = _cursor->GetTransform();
    t.SetLocalScale({0, 0, 0});
    _cursorTween = eng::Tweens::Scale(t, 1.0f, CURSOR_DURATION).SetEase(eng::Ease::OutBack).SetLink(_cursor);
}

void CellObject::OnHighlight(ItemObject*) {
    OnHighlight();
}

void CellObject::OnHighlight() {
    if (!_check || !_highlight || !_cell) return;
    const bool ordered = _cell->IsOrderExist();
    const bool completes = _cell->IsCompletable();
    // An item that completes an order gets both marks, one that is merely asked for gets the check
    // alone.
    ShowMark(_check, completes || ordered, CHECK_SCALE, _checkTween);
    ShowMark(_highlight, completes, HIGHLIGHT_SCALE, _highlightTween);
}

// The handle is passed by reference so that each mark keeps its own tween, which a later hide or
// Set can kill. A mark already shown is left alone, so repeated events do not restart its pop-in
// from zero.
void CellObject::ShowMark(eng::GameObject* mark, bool show, float scale, eng::TweenHandle& tween) {
    if (!show) {
        tween.Kill();
        mark->SetActive(false);
        return;
    }
    if (mark->ActiveSelf()) return;
    mark->SetActive(true);
    eng::Transform& t = mark->GetTransform();
    t.SetLocalScale({0, 0, 0});
    tween = eng::Tweens::Scale(t, scale, SCALE_DURATION).SetEase(eng::Ease::OutBack).SetLink(mark);
}
