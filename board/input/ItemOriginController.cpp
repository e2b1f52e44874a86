/*
 * Turns presses on an origin item into spawns. OnClick records the press time and whether the item
 * was already selected; then either OnClickEnd sees a quick tap and spawns once, or Update passes
 * the threshold and starts a repeating loop. Both routes end in SpawnItemFromOrigin. _spawnRun
 * ties them together: ResetSpawnState raises it and a loop holding an older number stops, which is
 * why release, drag and cancel all go through that reset.
 */
#include "board/input/ItemOriginController.h"

#include <algorithm>

#include "board/energy/EnergyManager.h"
#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardTable.h"
#include "board/model/ItemOrigin.h"
#include "board/scene/GameContentsManager.h"
#include "board/views/ItemObject.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "frame/managers/Main.h"

double ItemOriginController::Now() {
    return eng::Time::TimeSinceStart();
}

ItemOrigin* ItemOriginController::Origin() const {
    return dynamic_cast<ItemOrigin*>(GetItem());
}

bool ItemOriginController::CanDrag() const {
    return ItemController::CanDrag() && !_isHolding;
}

void ItemOriginController::Set(ItemObject* view) {
    Item* before = GetItem();
    ItemController::Set(view);
    // Setting the same item again leaves a running hold alone; only a different item ends it.
    if (GetItem() != before) ResetSpawnState();
}

void ItemOriginController::ResetSpawnState() {
    _isPressing = false;
    _isHolding = false;
    _isSpawning = false;
    // A loop waiting in its delay cannot be stopped directly. One started with run 4 finds 5 when
    // it wakes and leaves without touching the flags of a newer hold.
    ++_spawnRun;
}

void ItemOriginController::ShowOriginToast() {
    ItemOrigin* origin = Origin();
    if (!origin) return;
    if (!origin->HasBattery() && origin->CanSpawn())
        ToastOverItem("game_msg_charge_battery");
    else if (origin->HasBattery() && !_isSelected && !origin->IsLocked())
        // A locked chest makes nothing on a second tap: it waits for its unlock.
        ToastOverItem("alert_generate_item");
}

void ItemOriginController::OnClick() {
    ItemOrigin* origin = Origin();
    if (!ActiveInput || !GetItemObject() || !origin) return;
    // The toast and the flag below both read _isSelected before the base OnClick, which may select
    // the item. Read later, the tap that selects could count as a second tap and spawn.
    ShowOriginToast();
    _wasSelectedOnClick = _isSelected;
    ItemController::OnClick();
    // Returning here skips setting _isPressing, which both the tap and the hold require.
    if (origin->IsLocked()) return;
    _isPressing = true;
    _isHolding = false;
    _selectTime = Now();
}

void ItemOriginController::OnSelect() {
    ItemController::OnSelect();
}

bool ItemOriginController::CanStartHold() const {
    return _isSelected && ActiveInput && !_isDragging && _isPressing && !_isHolding;
}

bool ItemOriginController::CanContinueSpawn() const {
    return _isPressing && _isSelected && ActiveInput && _isSpawning && !_isDragging;
}

void ItemOriginController::Update() {
    if (!CanStartHold() || Now() - _selectTime < CLICK_THRESHOLD) return;
    // Set before the loop starts, so the next Update fails CanStartHold and cannot start a second
    // loop.
    _isHolding = true;
    StartContinuousSpawnAsync(_spawnRun).Forget("ItemOriginController.StartContinuousSpawnAsync");
}

eng::Task<> ItemOriginController::StartContinuousSpawnAsync(int run) {
    eng::WeakRef<ItemOriginController> self(this);
    _isSpawning = true;
    while (CanContinueSpawn() && run == _spawnRun) {
        // A failed spawn ends the whole press through EndDrag, which clears the flags and moves
        // _spawnRun on. The run is compared first because the spawn may itself have reset the
        // state, and a newer press must not be ended.
        if (!SpawnItemFromOrigin()) {
            if (run == _spawnRun) EndDrag();
            break;
        }
        co_await eng::Delay(SPAWN_INTERVAL);
        // The controller may be gone after the wait, so this test comes before any member is read
        // again.
        if (!self.Get()) co_return;
    }
    if (run == _spawnRun) _isSpawning = false;
}

void ItemOriginController::OnClickEnd() {
    // Must be worked out before ResetSpawnState clears _isPressing and _isHolding. A release at
    // 0.15 s on an item selected before the press spawns once; one at 0.25 s does not.
    const bool tap = _wasSelectedOnClick && !_isDragging && _isPressing && !_isHolding;
    const bool quick = Now() - _selectTime < CLICK_THRESHOLD;
    ResetSpawnState();
    if (tap && quick) SpawnItemFromOrigin();
    if (_isDragging) EndDrag();
    SetPressState(false);
}

void ItemOriginController::BeginDrag() {
    if (_isHolding) return;
    ResetSpawnState();
    ItemController::BeginDrag();
}

void ItemOriginController::DragMove(eng::Vec3 worldPoint) {
    ResetSpawnState();
    ItemController::DragMove(worldPoint);
}

void ItemOriginController::EndDrag() {
    ResetSpawnState();
    ItemController::EndDrag();
}

void ItemOriginController::CancelPress() {
    ResetSpawnState();
    ItemController::CancelPress();
}

bool ItemOriginController::SpawnItemFromOrigin() {
    ItemOrigin* origin = Origin();
    if (_isDragging || !origin) return false;
    if (!origin->HasBattery()) {
        if (origin->IsDestroyBox()) DestroyItemWithEffect(origin);
        return false;
    }
    GameContentsManager* contents = Main::GameContents();
    // A missing manager or a level below 1 counts as 1, so the amount added to the item's value is
    // never negative.
    const int booster = std::max(contents ? contents->EnergyBoosterLevel() : 1, 1);
    const int64_t cost = GameContentsManager::EnergyCost(booster);
    const bool chest = origin->IsDestroyBox();
    EnergyManager* energy = Main::Energy();
    // Energy is only checked here and is taken once the item is placed, so a full board costs
    // nothing. A generator that gets past this line has a non-null energy manager, which the later
    // UseEnergy call relies on.
    if (!chest && (!energy || !energy->CanUseEnergy(EnergyManager::LOW_ENERGY_REASON, cost))) return false;
    std::shared_ptr<ItemData> data = origin->SelectRandomItemData();
    if (!data) return false;
    // The booster raises the level, but never past the highest level the table holds for the group.
    data->value += booster - 1;
    // With a booster of 3, a drawn value of 5 becomes 7; if the group's top value is 6, the item
    // is made at 6. Without a table or a row for the group there is no cap.
    if (const ItemDataSO* items = BoardTable::Items())
        if (const BoardItemProperty* top = items->GetMaxValueProperty(data->group))
            data->value = std::min(data->value, top->value);
    Board* board = origin->GetBoard();
    std::shared_ptr<Item> spawned;
    Cell* cell = nullptr;
    if (!board || !board->TrySpawnItem(origin->Index(), data, spawned, cell)) return false;
    if (!chest) energy->UseEnergy(EnergyManager::LOW_ENERGY_REASON, cost);
    std::shared_ptr<Item> keep = origin->shared_from_this();
    if (ItemOriginBattery* battery = origin->Battery()) battery->Consume(1);
    // Read before CheckBoxFinished, which can remove the view of a chest that has just given its
    // last item.
    const eng::Vec3 start = GetItemObject() ? GetItemObject()->GetTransform().Position() : eng::Vec3{};
    board->PlaySpawnAnimationAsync(spawned, cell, start).Forget("Board.PlaySpawnAnimationAsync");
    CheckBoxFinished();
    return true;
}

void ItemOriginController::CheckBoxFinished() {
    ItemOrigin* origin = Origin();
    if (!origin || !origin->IsDestroyBox() || !origin->Battery() || origin->Battery()->Count() > 0) return;
    // Taken before the destroy call, after which GetItemObject may no longer return it.
    ItemObject* view = GetItemObject();
    DestroyItemWithEffect(origin);
    InputController::ResetCurrentItem(view);
}
