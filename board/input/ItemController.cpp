/*
 * Carries an item from press to drop. A press records the item's cell and scales the view; a drag
 * takes the item out of that cell, and its end starts the drop task. That task tries the inventory
 * first, then the cell under the view: snap, merge, push or swap, with a return to the start cell,
 * a nearby one or the storage as the way out. The steps share _item, _isSelected, _isDragging and
 * _originalCell, so Set must bind a view before input can have an effect. Items that leave the
 * board here go through DestroyItemWithEffect.
 */
#include "board/input/ItemController.h"

#include <algorithm>

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/BoardTable.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/scene/GameScene.h"
#include "board/scene/GameState.h"
#include "board/views/BoardToast.h"
#include "board/views/ItemObject.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"

namespace {

std::weak_ptr<Cell> WeakCell(Cell* cell) {
    return cell ? cell->weak_from_this() : std::weak_ptr<Cell>();
}

} // namespace

ItemObject* ItemController::GetItemObject() const {
    return _view.Get();
}

// The lock ends with this call, so the pointer is good only while someone else owns the item.
// Coroutines that use the item after an await lock _item themselves.
Item* ItemController::GetItem() const {
    return _item.lock().get();
}

bool ItemController::CanDrag() const {
    Item* item = GetItem();
    return item && item->CanDrag();
}

void ItemController::Set(ItemObject* view) {
    // Read before _item is overwritten: showing the same item again keeps its selection and drag,
    // while a different item, or none, clears them below.
    Item* before = GetItem();
    _view = view;
    auto* item = view ? dynamic_cast<Item*>(view->Model()) : nullptr;
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    // Undoes the false that DestroyItemWithEffect leaves on the controller, so a reused view takes
    // input again.
    ActiveInput = true;
    // A pooled view shown again for another item starts unselected.
    if (item != before) {
        _isSelected = false;
        _isDragging = false;
        _originalCell.reset();
    }
}

GameScene* ItemController::GetScene() {
    SceneManagerEx* scenes = Main::Scene();
    return scenes ? dynamic_cast<GameScene*>(scenes->Current()) : nullptr;
}

InputController* ItemController::GetInputController() const {
    GameScene* scene = GetScene();
    if (scene && scene->Input()) return scene->Input();
    return InputController::Instance();
}

Board* ItemController::GetBoard() const {
    BoardManager* boards = Main::Board();
    return boards ? boards->GetBoard() : nullptr;
}

void ItemController::OnClick() {
    Item* item = GetItem();
    if (!ActiveInput || !_view || !item) return;
    _isSelected = true;
    _originalCell = WeakCell(item->GetCell());
    ShowItemToast();
    SetPressState(true);
}

void ItemController::OnSelect() {
    Item* item = GetItem();
    if (!ActiveInput || !_view || !item) return;
    _isSelected = true;
    _originalCell = WeakCell(item->GetCell());
    SetPressState(true);
}

// The item stays selected after the release; only the press look ends. During a drag the release
// is also the drop, and without a selection nothing happens.
void ItemController::OnClickEnd() {
    if (!_isSelected) return;
    if (_isDragging) EndDrag();
    SetPressState(false);
}

void ItemController::CancelPress() {
    if (_isDragging) {
        // Cleared before the return starts, so a release that arrives later finds no drag and does
        // not drop the item a second time.
        _isDragging = false;
        if (Cell* start = OriginalCell(); start && !start->GetItem()) start->SetItem(nullptr);
        ReturnToStartAsync().Forget("ItemController.ReturnToStartAsync");
    }
    SetPressState(false);
}

void ItemController::SetPressState(bool isPressing) {
    if (!_view) return;
    eng::GameObject* go = _view->GetGameObject();
    // Tweens on this object are ended before the new scale starts, so a quick press and release do
    // not pull the scale both ways. The drop code therefore resets the press before it starts a
    // snap.
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByTarget(go, true);
    eng::Tweens::Scale(_view->GetTransform(), isPressing ? PRESS_SCALE_MULTIPLIER : 1.0f,
                       PRESS_SCALE_DURATION)
        .SetLink(go);
    _view->SetOrder(isPressing ? PRESS_ORDER : REST_ORDER);
}

void ItemController::Toast(const std::string& text, eng::Vec3 worldPos, int order) {
    BoardToast::ShowAt(text, worldPos, order);
}

void ItemController::ToastOverItem(const char* key) {
    if (!_view) return;
    LocalizationManager* locale = Main::Locale();
    // Without a localization manager the key itself is shown as the text.
    Toast(locale ? locale->Get(LocaleTable::General, key) : std::string(key),
          _view->GetTransform().Position() + eng::Vec3{0, TOAST_HEIGHT, 0});
}

void ItemController::ShowItemToast() {
    auto* normal = dynamic_cast<ItemNormal*>(GetItem());
    if (!normal || !_view) return;
    // The box test comes first, so an item that is both boxed and frozen shows only the question
    // marks. Items that are not ItemNormal show nothing.
    if (normal->IsBox())
        Toast("???", _view->GetTransform().Position() + eng::Vec3{0, TOAST_HEIGHT, 0});
    else if (normal->IsFrozen())
        ToastOverItem("tutorial_msg_1");
}

void ItemController::BeginDrag() {
    Item* item = GetItem();
    if (!ActiveInput || !_view || !item || !CanDrag()) return;
    _isDragging = true;
    _view->SetOrder(DRAG_ORDER);
    // Must be read before the removal below, because a dragged item no longer belongs to a cell.
    // This is the cell that a failed drop or a swap falls back on.
    _originalCell = WeakCell(item->GetCell());
    if (Cell* cell = item->GetCell()) {
        cell->RemoveItemTemporary();
        GameEvents::OnItemSelect.Raise(nullptr);
    }
}

void ItemController::DragMove(eng::Vec3 worldPoint) {
    if (_isDragging && _view) _view->GetTransform().SetPosition(worldPoint);
}

void ItemController::EndDrag() {
    if (!_isDragging) return;
    // Clearing the flag first makes a repeated call return at once, so one drag starts one drop
    // task.
    _isDragging = false;
    // The start cell is emptied in the record unless another item has been placed there meanwhile.
    if (Cell* start = OriginalCell(); start && !start->GetItem()) start->SetItem(nullptr);
    PlaceItemAsync().Forget("ItemController.PlaceItemAsync");
}

// Unlike CancelPress this starts no return, so the item is not put back on a cell; the caller has
// already decided where it goes.
void ItemController::CancelDrag() {
    if (!_isDragging) return;
    _isDragging = false;
    if (Cell* start = OriginalCell(); start && !start->GetItem()) start->SetItem(nullptr);
    SetPressState(false);
}

eng::Task<> ItemController::PlaceItemAsync() {
    eng::WeakRef<ItemController> self(this);
    if (!_view || !GetItem()) co_return;
    // One position serves both the inventory test and the cell lookup, so the two judge the same
    // drop point.
    const eng::Vec3 w = _view->GetTransform().Position();
    SetPressState(false);
    // True also covers a refused store, where the return to the start is already running, so the
    // drop must end here or the item would be moved twice.
    if (TryDropToInventory(w)) co_return;
    InputController* input = GetInputController();
    Cell* target = input ? input->GetCellAtWorldPosition(w) : nullptr;
    if (!target || target->IsLocked()) {
        co_await ReturnToStartAsync();
        co_return;
    }
    co_await HandleCellInteractionAsync(target);
}

// Tries the outcomes in a fixed order: free cell, merge, push or swap, return. In the tutorial
// only a merge counts: a drop on a free cell skips the first branch, finds no partner and goes
// back.
eng::Task<> ItemController::HandleCellInteractionAsync(Cell* targetCell) {
    eng::WeakRef<ItemController> self(this);
    std::shared_ptr<Item> item = _item.lock();
    if (!item || !targetCell) co_return;
    const bool tutorial = BoardSceneState::Get() == GameState::InTutorial;
    if (targetCell->IsEmpty() && !tutorial) {
        SetPressState(false);
        co_await SnapToCellAsync(targetCell);
        co_return;
    }
    std::shared_ptr<Item> existing = targetCell->GetItem();
    if (CanMerge(item.get(), existing.get(), AlertOnDrop())) {
        co_await PerformMergeAsync(existing);
        co_return;
    }
    SetPressState(false);
    if (!tutorial && existing && existing->CanDrag() && MayPushAside()) {
        const bool pushed = co_await TryPushOrSwapItemAsync(targetCell, existing);
        // The controller may have gone during the await, so it is checked before another of its
        // methods runs. A failed push has changed no cell, which leaves the plain return correct.
        if (!pushed && self.Get()) co_await ReturnToStartAsync();
        co_return;
    }
    co_await ReturnToStartAsync();
}

bool ItemController::MayPushAside() const {
    Item* item = GetItem();
    return item && item->Type() != ItemType::MagicTool;
}

Cell* ItemController::FreeCellNear(Cell* preferred) {
    if (!preferred) return nullptr;
    if (preferred->IsEmpty()) return preferred;
    Board* board = preferred->GetBoard();
    return board ? board->FindAnyEmptyCellInBoard(preferred->Index()) : nullptr;
}

void ItemController::StoreItem(Item* item) {
    if (!item) return;
    // The whole record goes: a generator keeps its charges, a chest its lock, a bubble its timer.
    if (ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>()) {
        // The record is read here, before the item is removed below. An item without a record is
        // stored by its group and value alone.
        if (item->Data())
            storage->PushItem(*item->Data());
        else
            storage->Push({item->Group(), item->Value()});
    }
    eng::Log::InfoF("[ItemController] No free cell: {0}_{1} goes to the storage", item->Group(),
                    item->Value());
    DestroyItemWithEffect(item);
}

eng::Task<> ItemController::ReturnToStartAsync() {
    Item* item = GetItem();
    if (!item) co_return;
    Cell* start = OriginalCell();
    // The fallbacks run from the recorded start cell to the item's present cell, and then to a
    // free cell searched from the middle of the board. The storage is used only when none of them
    // yields a cell.
    if (!start) start = item->GetCell();
    Cell* cell = FreeCellNear(start);
    if (!start)
        if (Board* board = GetBoard())
            cell = board->FindAnyEmptyCellInBoard({Board::WIDTH / 2, Board::HEIGHT / 2});
    if (cell)
        co_await SnapToCellAsync(cell);
    else
        StoreItem(item);
}

eng::Task<> ItemController::SnapToCellAsync(Cell* cell) {
    std::shared_ptr<Item> item = _item.lock();
    if (!cell || !item || !_view) co_return;
    ItemObject* view = _view.Get();
    // SetItem can shift the view to its new cell, so the world position is saved and put back.
    // Without this the item would jump to the cell instead of sliding from where it was let go.
    const eng::Vec3 p = view->GetTransform().Position();
    cell->SetItem(item);
    view->GetTransform().SetPosition(p);
    GameEvents::OnItemSelect.Raise(nullptr);
    co_await AnimateSnapAsync(view);
}

eng::Task<> ItemController::AnimateSnapAsync(ItemObject* target) {
    if (!target) co_return;
    // The move ends at local zero, so the view must already hang under its new cell; callers
    // therefore place the item first and animate after.
    auto tween = eng::Tweens::LocalMove(target->GetTransform(), {0, 0, 0}, DRAG_SNAP_DURATION)
                     .SetEase(eng::Ease::OutQuad)
                     .SetLink(target->GetGameObject())
                     .OnComplete([] {
                         if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::ItemMove);
                     });
    co_await Extensions::ToAwaitable(tween);
}

// False is returned only before a cell has changed, so the caller can still send the dragged item
// home.
eng::Task<bool> ItemController::TryPushOrSwapItemAsync(Cell* targetCell, std::shared_ptr<Item> existingItem) {
    std::shared_ptr<Item> item = _item.lock();
    Board* board = targetCell ? targetCell->GetBoard() : nullptr;
    if (!item || !existingItem || !board || !_view) co_return false;
    // A free cell within one step of the target is preferred. If there is none, the start cell
    // emptied by the drag is used, which turns the push into a swap.
    Cell* dest = board->FindNearestEmptyCellInRadius(targetCell->Index(), 1);
    if (Cell* start = OriginalCell(); !dest && start && start->IsEmpty()) dest = start;
    if (!dest) co_return false;
    ItemObject* existingView = existingItem->GetItemObject();
    ItemObject* view = _view.Get();
    const eng::Vec3 pe = existingView ? existingView->GetTransform().Position() : eng::Vec3{};
    const eng::Vec3 pd = view->GetTransform().Position();
    // The standing item moves out first, so the target is free when the dragged one goes in. Both
    // views then get their old positions back so that each slides from where it was.
    dest->SetItem(existingItem);
    targetCell->SetItem(item);
    if (existingView) existingView->GetTransform().SetPosition(pe);
    view->GetTransform().SetPosition(pd);
    GameEvents::OnItemSelect.Raise(nullptr);
    eng::Task<> first = AnimateSnapAsync(existingView);
    eng::Task<> second = AnimateSnapAsync(view);
    co_await std::move(first);
    co_await std::move(second);
    co_return true;
}

// A forced partner on either side rules out everyone else, and even that partner must match in
// group and value. Two items of group 11 and value 2 merge; values 2 and 3 do not. Null items are
// refused, so callers may pass the content of an empty cell.
bool ItemController::CanMerge(const Item* item1, const Item* item2, bool) const {
    if (!item1 || !item2 || !item1->CanMerge() || !item2->CanMerge()) return false;
    std::shared_ptr<Item> force1 = item1->ForceTarget();
    std::shared_ptr<Item> force2 = item2->ForceTarget();
    if (force1 && force1.get() != item2) return false;
    if (force2 && force2.get() != item1) return false;
    return item1->Group() == item2->Group() && item1->Value() == item2->Value();
}

eng::Task<> ItemController::PerformMergeAsync(std::shared_ptr<Item> existingItem) {
    eng::WeakRef<ItemController> self(this);
    std::shared_ptr<Item> item = _item.lock();
    if (!item || !existingItem || !_view) co_return;
    ItemObject* view = _view.Get();
    view->SetOrder(DRAG_ORDER);
    if (ItemObject* existingView = existingItem->GetItemObject()) {
        item->SetMergeMoving(true);
        existingItem->SetMergeMoving(true);
        auto move = eng::Tweens::Move(view->GetTransform(), existingView->GetTransform().Position(),
                                      MERGE_MOVE_DURATION)
                        .SetEase(eng::Ease::InQuad)
                        .SetLink(view->GetGameObject());
        co_await Extensions::ToAwaitable(move);
        // Both marks are taken off before the controller check, or the items would stay marked as
        // moving if the controller went during the flight.
        item->SetMergeMoving(false);
        existingItem->SetMergeMoving(false);
        if (!self.Get()) co_return;
    }
    // The partner must still stand where the move went (nothing took it meanwhile).
    if (!existingItem->StandsOnCell()) {
        co_await ReturnToStartAsync();
        co_return;
    }
    auto* origin = dynamic_cast<ItemOrigin*>(existingItem.get());
    // The larger charge count of the two is taken now, because the dragged item is about to be
    // removed and OnMerged changes the other.
    int kept = 0;
    if (origin)
        if (auto* dragged = dynamic_cast<ItemOrigin*>(item.get());
            dragged && dragged->Battery() && origin->Battery())
            kept = std::max(dragged->Battery()->Count(), origin->Battery()->Count());
    const eng::Vec3 mergePosition = view->GetTransform().Position();
    // The dragged item is the one that goes; the standing item survives and takes the new level.
    // Its value is read after OnMerged, so the log of the highest merge and the bonuses see the
    // merged level.
    DestroyItemWithEffect(item.get());
    existingItem->OnMerged();
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) log->Action(GameActionType::MERGE, "", 1);
    if (GameScene* scene = GetScene()) scene->SetHighestMergeIndex(existingItem->Value());
    if (auto* normal = dynamic_cast<ItemNormal*>(existingItem.get())) {
        BonusItem(normal, mergePosition);
        BonusEventItem(normal);
    }
    // Only an empty battery is filled. With a full count of 10 and counts of 14 and 3 before the
    // merge, kept is 14 and the result 14; with 4 and 3 it is 10.
    if (origin && origin->Battery() && origin->Battery()->Count() == 0)
        origin->Battery()->SetCount(std::max(origin->Battery()->FullCount(), kept));
    SetPressState(false);
    // Fetched again because the merge may have changed the view. The selection passes to the
    // survivor, and this controller ends its own press only if it outlived the removal of its
    // item.
    ItemObject* existingView = existingItem->GetItemObject();
    if (existingView && existingView->Controller()) {
        InputController::SetCurrentItem(existingView->Controller());
        if (self.Get()) OnClickEnd();
    }
    if (!existingView) co_return;
    Haptic::Weak();
    if (AudioManager* audio = Main::Audio()) audio->MergeSFX(existingItem->Value());
    eng::Transform& t = existingView->GetTransform();
    t.SetLocalScale({0, 0, 0});
    auto pop = eng::Tweens::Scale(t, 1.0f, MERGE_SCALE_DURATION)
                   .SetEase(eng::Ease::OutBack)
                   .SetLink(existingView->GetGameObject());
    co_await Extensions::ToAwaitable(pop);
    // Raised after the pop has ended, so listeners act on a settled view; a survivor without a
    // view raises nothing.
    GameEvents::OnMerge.Raise();
}

bool ItemController::IsOverInventoryButton(eng::Vec3 worldPoint) {
    // The provider is asked until it first gives a rectangle, which this controller then keeps.
    if (!_inventoryButtonRect && inventoryRect) _inventoryButtonRect = inventoryRect();
    if (!_inventoryButtonRect) return false;
    ScreenManager* screen = Main::Screen();
    eng::Camera* camera = screen ? screen->Camera() : nullptr;
    if (!camera) return false;
    const eng::Vec3 p = camera->WorldToScreenPoint(worldPoint);
    return _inventoryButtonRect->Contains({p.x, p.y});
}

// False means the drop is not for the inventory and the caller goes on to the cells; true means it
// was dealt with here, stored or sent back.
bool ItemController::TryDropToInventory(eng::Vec3 worldPoint) {
    Item* item = GetItem();
    if (!item || !IsOverInventoryButton(worldPoint)) return false;
    if (auto* origin = dynamic_cast<ItemOrigin*>(item); origin && origin->IsUnlocking()) return false;
    InventoryPrefs* inventory = Prefs::Get<InventoryPrefs>();
    if (inventory && item->Data() && inventory->Add(item->Data())) {
        if (EventManager* events = Main::Event()) {
            LocalizationManager* locale = Main::Locale();
            sdk::Properties props;
            props["item_id"] = locale ? locale->GetItemNameKr(item->Group(), item->Value()) : std::string();
            props["item_category"] = locale ? locale->GetItemGroupKr(item->Group()) : std::string();
            props["inventory_used_after"] = inventory->Count();
            props["inventory_opened_count"] = inventory->CurrentCapacity();
            events->SendEvent("te_board_item_to_inventory", props);
        }
        DestroyItemWithEffect(item);
        InputController::ForceResetBooking();
        Haptic::Weak();
        if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Inventory);
        return true;
    }
    ReturnToStartAsync().Forget("ItemController.ReturnToStartAsync");
    return true;
}

// Works through the view: input is switched off before hiding, so a late press on the same view is
// ignored until Set binds it again. An item without a view is left as it is.
void ItemController::DestroyItemWithEffect(Item* item) {
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    if (!view) return;
    if (ItemController* controller = view->Controller()) controller->ActiveInput = false;
    view->Show(false);
    if (ItemManager* items = Main::Item()) items->Remove(item->shared_from_this(), true);
}

void ItemController::Destroy() {
    DestroyItemWithEffect(GetItem());
}

// Builds a fresh record in the normal state from the table row. An unknown pair gives null, which
// callers must expect.
std::shared_ptr<ItemData> ItemController::GetItemData(int group, int value) {
    const BoardItemProperty* row = BoardTable::Row(group, value);
    if (!row) {
        eng::Log::WarningF("[ItemController] No item row for {0}_{1}", group, value);
        return nullptr;
    }
    auto data = std::make_shared<ItemData>();
    data->group = row->group;
    data->value = row->value;
    data->type = row->itemType;
    data->state = ItemState::Normal;
    return data;
}
