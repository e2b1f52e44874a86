/*
 * Carries one item through press, drag and drop on the event board. The input controller calls
 * OnClick, BeginDrag, DragMove and EndDrag; EndDrag then starts a coroutine that puts the item
 * into an empty cell, merges it with an equal one, pushes a different one aside, or sends it home.
 * A merge may also spawn a bonus item. The item, board, start cell and view are held weakly, so
 * coroutines lock the item first and check that this controller still exists before using it after
 * a wait.
 */
#include "miniboard/input/MiniBoard_ItemController.h"

#include <vector>

#include "board/input/ItemController.h"
#include "board/views/BoardToast.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/RandomPicker.h"
#include "miniboard/input/MiniBoard_InputController.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Cell.h"
#include "miniboard/model/MiniBoard_ItemConsume.h"
#include "miniboard/model/MiniBoard_ItemNormal.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "miniboard/views/MiniBoard_ItemObject.h"
#include "ui/UIManager.h"

namespace {

const std::vector<int> CONSUME_GROUPS{21, 31};
// Weights belong to the groups by position, so the two lists must keep the same length. They add
// up to 100: group 21 has 70 % and group 31 has 30 %.
const std::vector<int> CONSUME_GROUP_WEIGHTS{70, 30};
const std::vector<int> CONSUME_VALUES{1, 2, 3};
// Picked independently of the group: value 3 in group 31 comes up in 30 % of 5 %, or 1.5 % of the
// picks.
const std::vector<int> CONSUME_VALUE_WEIGHTS{80, 15, 5};

} // namespace

MiniBoard_ItemObject* MiniBoard_ItemController::ItemObject() const {
    return _view.Get();
}

bool MiniBoard_ItemController::IsActive() const {
    return _view.IsUsable();
}

bool MiniBoard_ItemController::CanDrag() const {
    MiniBoard_Item* item = Item();
    // BeginDrag takes the item out of its cell, so the board test alone could refuse the rest of a
    // drag already running.
    return item && (_isDragging || item->IsOnBoard());
}

void MiniBoard_ItemController::Set(MiniBoard_ItemObject* view) {
    // Setting the same item again keeps its selection and drag; a different item starts without
    // the state of the one before.
    MiniBoard_Item* before = Item();
    _view = view;
    MiniBoard_Item* item = view ? view->Item() : nullptr;
    _item = item ? item->weak_from_this() : std::weak_ptr<MiniBoard_Item>();
    MiniBoard_Board* board = item ? item->Board() : nullptr;
    _board = board ? board->weak_from_this() : std::weak_ptr<MiniBoard_Board>();
    // Lifts a freeze that a drop may have left behind for the item shown earlier.
    ActiveInput = true;
    if (item != before) {
        _isSelected = false;
        _isDragging = false;
        _originalCell.reset();
    }
    UIManager* ui = Main::UI();
    _uiBoard = ui ? ui->GetPopup<UI_MiniBoard_Board>() : nullptr;
}

MiniBoard_InputController* MiniBoard_ItemController::GetInputController() const {
    // The input controller is reached only through the board popup, so this is null when the popup
    // is gone.
    UI_MiniBoard_Board* popup = _uiBoard.Get();
    return popup ? popup->Controller() : nullptr;
}

void MiniBoard_ItemController::OnDisable() {
    // A press tween left running would go on scaling the object after it was disabled.
    KillPressTween();
}

void MiniBoard_ItemController::OnClick() {
    MiniBoard_Item* item = Item();
    MiniBoard_ItemObject* view = ItemObject();
    if (!ActiveInput || !IsActive() || !item) return;
    _isSelected = true;
    _originalCell = item->Cell() ? item->Cell()->weak_from_this() : std::weak_ptr<MiniBoard_Cell>();
    // A press ends the spawn flight: the item is shown in its cell at once.
    if (view->StopFlight()) view->GetTransform().SetLocalPosition({0, 0, 0});
    SetPressState(true);
    // The hint appears only where a second press would hand the item in for the current mission.
    if (_uiBoard && CanCollectMission()) {
        LocalizationManager* locale = Main::Locale();
        BoardToast::ShowAt(locale ? locale->Get(LocaleTable::General, "double_click")
                                  : std::string("double_click"),
                           view->GetTransform().Position(), TOAST_ORDER);
    }
}

bool MiniBoard_ItemController::CanCollectMission() const {
    MiniBoard_Item* item = Item();
    UI_MiniBoard_Board* popup = _uiBoard.Get();
    // Consumables are left out because a double click uses them up instead, as CollectItem shows.
    if (!item || !popup || dynamic_cast<MiniBoard_ItemConsume*>(item)) return false;
    std::optional<RewardItem> mission = popup->GetCurrentMissionItem();
    return mission && mission->rewardType != RewardType::None && mission->group == item->Group() &&
           mission->value == item->Value();
}

void MiniBoard_ItemController::OnClickEnd() {
    if (!_isSelected) return;
    // Covers a click that is ended while the drag is still running; the item is then dropped where
    // it is.
    if (_isDragging) EndDrag();
    SetPressState(false);
}

void MiniBoard_ItemController::KillPressTween() {
    if (_pressTween.IsActive()) _pressTween.Kill();
    _pressTween = {};
}

void MiniBoard_ItemController::SetPressState(bool pressing) {
    // The old tween is stopped first, or two tweens would pull the scale towards different values.
    KillPressTween();
    MiniBoard_ItemObject* view = ItemObject();
    if (!view) return;
    _pressTween = eng::Tweens::Scale(view->GetTransform(), pressing ? PRESS_SCALE_MULTIPLIER : 1.0f,
                                     PRESS_SCALE_DURATION)
                      .SetLink(view->GetGameObject());
    view->SetOrder(pressing ? MiniBoard_ItemObject::PRESS_ORDER : MiniBoard_ItemObject::REST_ORDER);
}

void MiniBoard_ItemController::BeginDrag() {
    MiniBoard_Item* item = Item();
    if (!ActiveInput || !IsActive() || !CanDrag()) return;
    _isDragging = true;
    ItemObject()->SetOrder(MiniBoard_ItemObject::DRAG_ORDER);
    MiniBoard_Cell* cell = item->Cell();
    // Noted before the item is taken out, since the drop needs this cell as the way home.
    _originalCell = cell ? cell->weak_from_this() : std::weak_ptr<MiniBoard_Cell>();
    if (cell) {
        cell->RemoveItemTemporary();
        GameEvents::OnMiniBoardItemSelect.Raise(nullptr);
    }
}

void MiniBoard_ItemController::DragMove(eng::Vec3 world) {
    if (_isDragging)
        if (MiniBoard_ItemObject* view = ItemObject()) view->GetTransform().SetPosition(world);
}

void MiniBoard_ItemController::EndDrag() {
    if (!_isDragging) return;
    // Cleared before anything else, so a nested OnClickEnd or reset cannot start a second drop.
    _isDragging = false;
    // The start cell is written empty, unless another item has been placed there meanwhile.
    if (MiniBoard_Cell* start = OriginalCell(); start && !start->Item()) start->SetItem(nullptr);
    DropAsync().Forget("MiniBoard_ItemController.PlaceItemAsync");
}

// Blocks input on the item while it is being dropped. The local pointer keeps the item alive
// throughout, and the block is lifted only if this controller still exists and still shows the
// same item, since Set may have given it another.
eng::Task<> MiniBoard_ItemController::DropAsync() {
    std::shared_ptr<MiniBoard_Item> item = _item.lock();
    SetFrozen(item.get(), true);
    eng::WeakRef<MiniBoard_ItemController> self(this);
    co_await PlaceItemAsync();
    if (self.Get() && Item() == item.get()) SetFrozen(item.get(), false);
}

// Goes from the item to its view's controller instead of using this one, because a merge also
// freezes the item it flies onto. A controller that has moved on to another item is left alone.
void MiniBoard_ItemController::SetFrozen(MiniBoard_Item* item, bool frozen) {
    MiniBoard_ItemObject* view = item ? item->ItemObject() : nullptr;
    MiniBoard_ItemController* controller = view ? view->Controller() : nullptr;
    if (controller && controller->Item() == item) controller->ActiveInput = !frozen;
}

eng::Task<> MiniBoard_ItemController::PlaceItemAsync() {
    MiniBoard_InputController* input = GetInputController();
    if (!input) {
        eng::Log::Error("[MiniBoard_ItemController] InputController is null");
        // Without the popup no cell can be looked up, so the item goes home.
        co_await SnapToCellAsync(HomeCell());
        co_return;
    }
    MiniBoard_ItemObject* view = ItemObject();
    if (!view) co_return;
    // The drop point is where the view is, not where the finger was last seen.
    const eng::Vec3 point = view->GetTransform().Position();
    SetPressState(false);
    MiniBoard_Cell* target = input->GetCellAtWorldPosition(point);
    if (!target)
        co_await SnapToCellAsync(HomeCell());
    else
        co_await HandleCellInteractionAsync(target);
}

eng::Task<> MiniBoard_ItemController::HandleCellInteractionAsync(MiniBoard_Cell* target) {
    std::shared_ptr<MiniBoard_Item> item = _item.lock();
    if (!item || !target) co_return;
    std::shared_ptr<MiniBoard_Item> occupant = target->Item();
    if (!occupant) {
        SetPressState(false);
        co_await SnapToCellAsync(target);
        co_return;
    }
    // Tested before pushing, or equal items would only change places. Group 5 value 3 dropped on
    // group 5 value 3 merges, provided both allow it; dropped on group 5 value 4 it pushes that
    // item aside.
    if (CanMerge(item.get(), occupant.get())) {
        co_await PerformMergeAsync(occupant);
        co_return;
    }
    SetPressState(false);
    eng::WeakRef<MiniBoard_ItemController> self(this);
    const bool pushed = co_await TryPushItemAsync(occupant);
    // Runs when there was no room for the occupant; the controller may have gone during the wait,
    // hence the check.
    if (!pushed && self.Get()) co_await SnapToCellAsync(HomeCell());
}

bool MiniBoard_ItemController::CanMerge(const MiniBoard_Item* a, const MiniBoard_Item* b) const {
    return a && b && a->CanMerge() && b->CanMerge() && a->Group() == b->Group() && a->Value() == b->Value();
}

// The start cell if it is still empty, otherwise the empty cell nearest to it. Null when there was
// no start cell or no empty one is found; SnapToCellAsync then returns at once.
MiniBoard_Cell* MiniBoard_ItemController::HomeCell() const {
    MiniBoard_Cell* start = OriginalCell();
    if (!start || start->IsEmpty()) return start;
    MiniBoard_Board* board = start->Board();
    return board ? board->FindNearestEmptyCell(start->Index()) : nullptr;
}

eng::Task<> MiniBoard_ItemController::SnapToCellAsync(MiniBoard_Cell* cell) {
    std::shared_ptr<MiniBoard_Item> item = _item.lock();
    MiniBoard_ItemObject* view = ItemObject();
    if (!cell || !item || !view) co_return;
    const eng::Vec3 p = view->GetTransform().Position();
    // The board is updated before the animation, so the item belongs to its cell even if the slide
    // is cut short. Placing it may move the view, so the saved position is put back to let the
    // slide begin at the drop point.
    cell->SetItem(item);
    view->GetTransform().SetPosition(p);
    GameEvents::OnMiniBoardItemSelect.Raise(nullptr);
    co_await AnimateSnapAsync(view);
}

eng::Task<> MiniBoard_ItemController::AnimateSnapAsync(MiniBoard_ItemObject* view) {
    // Lets TryPushItemAsync pass an occupant that has no view.
    if (!view) co_return;
    // Local zero is the resting place of a view inside its cell.
    auto tween = eng::Tweens::LocalMove(view->GetTransform(), {0, 0, 0}, DRAG_SNAP_DURATION)
                     .SetEase(eng::Ease::OutQuad)
                     .SetLink(view->GetGameObject())
                     .OnComplete([] {
                         if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::ItemMove);
                     });
    co_await Extensions::ToAwaitable(tween);
}

eng::Task<bool> MiniBoard_ItemController::TryPushItemAsync(std::shared_ptr<MiniBoard_Item> occupant) {
    std::shared_ptr<MiniBoard_Item> item = _item.lock();
    MiniBoard_Cell* occupantCell = occupant ? occupant->Cell() : nullptr;
    MiniBoard_Board* board = occupantCell ? occupantCell->Board() : nullptr;
    MiniBoard_ItemObject* view = ItemObject();
    if (!item || !board || !view) co_return false;
    MiniBoard_Cell* destination = board->FindNearestEmptyCell(occupantCell->Index());
    // With no empty cell found, the occupant can take the dragged item's start cell, so the two
    // change places. If that is taken as well, nothing is moved and the caller sends the item
    // home.
    if (!destination) {
        destination = OriginalCell();
        if (!destination || destination->Item()) co_return false;
    }
    MiniBoard_ItemObject* occupantView = occupant->ItemObject();
    // Both positions are read before the cells change and restored afterwards, so each view slides
    // from where the player last saw it.
    const eng::Vec3 occupantAt = occupantView ? occupantView->GetTransform().Position() : eng::Vec3{};
    const eng::Vec3 draggedAt = view->GetTransform().Position();
    // The occupant leaves first, which frees its cell for the dragged item.
    destination->SetItem(occupant);
    occupantCell->SetItem(item);
    if (occupantView) occupantView->GetTransform().SetPosition(occupantAt);
    view->GetTransform().SetPosition(draggedAt);
    GameEvents::OnMiniBoardItemSelect.Raise(nullptr);
    eng::Task<> first = AnimateSnapAsync(occupantView);
    eng::Task<> second = AnimateSnapAsync(view);
    // The result is reported only after both slides have ended, so the dragged item stays frozen
    // until then.
    co_await std::move(first);
    co_await std::move(second);
    co_return true;
}

eng::Task<> MiniBoard_ItemController::PerformMergeAsync(std::shared_ptr<MiniBoard_Item> target) {
    std::shared_ptr<MiniBoard_Item> item = _item.lock();
    MiniBoard_ItemObject* view = ItemObject();
    if (!item || !target || !view) co_return;
    eng::WeakRef<MiniBoard_ItemController> self(this);
    // The item merged into may not be pressed or moved while the dragged one flies onto it.
    SetFrozen(target.get(), true);
    // PlaceItemAsync has already put the view back on its rest order, so it is raised again to fly
    // above the others.
    view->SetOrder(MiniBoard_ItemObject::DRAG_ORDER);
    if (MiniBoard_ItemObject* targetView = target->ItemObject()) {
        auto move = eng::Tweens::Move(view->GetTransform(), targetView->GetTransform().Position(),
                                      MERGE_MOVE_DURATION)
                        .SetEase(eng::Ease::InQuad)
                        .SetLink(view->GetGameObject());
        co_await Extensions::ToAwaitable(move);
    }
    // Comes before the check on this controller; the other way round, the target would stay frozen
    // if this controller had gone during the flight.
    SetFrozen(target.get(), false);
    if (!self.Get()) co_return;
    // The target may have left the board during the flight; there is then nothing to merge with
    // and the item goes home.
    if (!target->IsOnBoard()) {
        co_await SnapToCellAsync(HomeCell());
        co_return;
    }
    // The dragged item goes first and the target takes the merge. The local pointer keeps the
    // removed item valid until the coroutine ends.
    DestroyItemWithEffect(item.get());
    target->OnMerged();
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>())
        log->Action(GameActionType::MINIBOARD_MERGE, "", 1);
    SetPressState(false);
    if (auto* normal = dynamic_cast<MiniBoard_ItemNormal*>(target.get())) BonusItem(normal);
    // Read again because the merge may have changed the target's view.
    MiniBoard_ItemObject* targetView = target->ItemObject();
    if (targetView && targetView->Controller()) {
        // The selection moves to the merged item, which can remove this controller, so it is
        // checked again before its own click is ended.
        MiniBoard_InputController::SetCurrentItem(targetView->Controller());
        if (self.Get()) OnClickEnd();
    }
    if (!targetView) co_return;
    Haptic::Weak();
    if (AudioManager* audio = Main::Audio()) audio->MergeSFX(target->Value());
    eng::Transform& t = targetView->GetTransform();
    // Grows from nothing; the OutBack ease overshoots full size briefly before settling at 1.
    t.SetLocalScale({0, 0, 0});
    auto pop = eng::Tweens::Scale(t, 1.0f, MERGE_SCALE_DURATION)
                   .SetEase(eng::Ease::OutBack)
                   .SetLink(targetView->GetGameObject());
    co_await Extensions::ToAwaitable(pop);
}

void MiniBoard_ItemController::DestroyItemWithEffect(MiniBoard_Item* item) {
    MiniBoard_ItemObject* view = item ? item->ItemObject() : nullptr;
    if (!view) return;
    // The item lets go of its view before it is removed, so it does not keep pointing at an object
    // about to be destroyed.
    item->SetItemObject(nullptr);
    item->OnRemoved();
    // Only a selection of this very view is dropped; another selected item keeps its state.
    if (MiniBoard_InputController::CurrentObject() == view) MiniBoard_InputController::ResetCurrentItem();
    if (ObjectManager* objects = Main::Object()) objects->Destroy(view);
}

void MiniBoard_ItemController::BonusItem(MiniBoard_ItemNormal* merged) {
    if (!merged || merged->Value() < BONUS_MIN_VALUE || merged->Value() > BONUS_MAX_VALUE) return;
    // At most one bonus per merge, as the second roll happens only if the first fails. If each
    // succeeds with chance p, a consumable comes with p and a double with (1 - p) * p.
    if (!ConsumeItem(merged)) BonusDoubleItem(merged);
}

// True means the roll was won, even if SpawnBonus then found no room; no double is tried in that
// case.
bool MiniBoard_ItemController::ConsumeItem(MiniBoard_ItemNormal* merged) {
    if (eng::Random::Value() > BONUS_CHANCE) return false;
    const int group = RandomPicker::Pick(CONSUME_GROUPS, CONSUME_GROUP_WEIGHTS);
    const int value = RandomPicker::Pick(CONSUME_VALUES, CONSUME_VALUE_WEIGHTS);
    SpawnBonus(merged, GetItemData(group, value));
    return true;
}

void MiniBoard_ItemController::BonusDoubleItem(MiniBoard_ItemNormal* merged) {
    if (eng::Random::Value() > BONUS_CHANCE) return;
    // Runs after OnMerged, so the copy takes the value the item has after the merge.
    SpawnBonus(merged, GetItemData(merged->Group(), merged->Value()));
}

void MiniBoard_ItemController::SpawnBonus(MiniBoard_ItemNormal* merged, std::shared_ptr<ItemData> data) {
    MiniBoard_Board* board = merged ? merged->Board() : nullptr;
    MiniBoard_Cell* cell = merged ? merged->Cell() : nullptr;
    if (!board || !cell || !data) return;
    // The bonus flies out from the merged item, or from the world origin if that item has no view.
    const eng::Vec3 start =
        merged->ItemObject() ? merged->ItemObject()->GetTransform().Position() : eng::Vec3{};
    std::shared_ptr<MiniBoard_Item> spawned;
    MiniBoard_Cell* target = nullptr;
    // The call fills in the new item and its cell. If it fails, the bonus is dropped without a
    // message.
    if (board->TrySpawnItem(cell->Index(), std::move(data), spawned, target))
        board->PlaySpawnAnimationAsync(spawned, target, start)
            .Forget("MiniBoard_Board.PlaySpawnAnimationAsync");
}

std::shared_ptr<ItemData> MiniBoard_ItemController::GetItemData(int group, int value) {
    return ItemController::GetItemData(group, value);
}

void MiniBoard_ItemController::CollectItem() {
    // Holds the item while it is collected, since removing it may release the board's own
    // reference.
    std::shared_ptr<MiniBoard_Item> item = _item.lock();
    if (!item) return;
    if (auto* consumable = dynamic_cast<MiniBoard_ItemConsume*>(item.get())) {
        // Ends the press or drag while the item still has its view; DestroyItemWithEffect takes
        // that away.
        MiniBoard_InputController::ResetCurrentItem();
        consumable->GetConsume();
        DestroyItemWithEffect(consumable);
        return;
    }
    // Other items are offered to the popup. The result is not used here: TryStartPress looks at
    // whether the item is still on the board.
    if (UI_MiniBoard_Board* popup = _uiBoard.Get()) popup->TryGetMissionItem(item.get());
}
