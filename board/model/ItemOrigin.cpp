/*
 * Keeps a generator's lock, charges and level in its ItemData record and picks what it spawns.
 * Construct fills in missing battery and lock data, then SetUnlock ties the lock to the
 * ItemManager's timer list and the view. The battery object works on the BatteryData held by the
 * record, and its count event comes back to OnBatteryCountChanged, which refreshes the view and
 * saves the cell. A merge switches the table row and builds a new battery around the same data.
 */
#include "board/model/ItemOrigin.h"

#include <fmt/format.h>

#include "board/model/BoardTable.h"
#include "board/model/Cell.h"
#include "board/model/ItemManager.h"
#include "board/scene/BoardServices.h"
#include "board/scene/GameState.h"
#include "board/views/ItemOriginObject.h"
#include "board/views/ParticleEffects.h"
#include "data/ConvertValue.h"
#include "data/CustomerQuestProperty.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Random.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/RandomPicker.h"
#include "frame/utilities/TimeUtilities.h"

namespace {
constexpr int TUTORIAL_GROUP = 101;
constexpr int ROLL_RANGE = 100;
} // namespace

ItemOrigin::~ItemOrigin() {
    DisposeBattery();
}

ItemOriginObject* ItemOrigin::Object() const {
    return dynamic_cast<ItemOriginObject*>(GetItemObject());
}

void ItemOrigin::Construct(Cell* cell, std::shared_ptr<ItemData> data) {
    Item::Construct(cell, std::move(data));
    SaveCell();
    InitializeBattery(false);
    InitializeUnlockData();
    // Feeding the record's own lock back in alters no data, but it puts a chest whose unlock timer
    // was already started back on the manager's list.
    SetUnlock(_data && _data->originItemData ? _data->originItemData->originUnlock : nullptr);
}

std::shared_ptr<OriginUnlockData> ItemOrigin::UnlockData() const {
    return _data && _data->originItemData ? _data->originItemData->originUnlock : nullptr;
}

bool ItemOrigin::IsLocked() const {
    auto unlock = UnlockData();
    return IsDestroyBox() && unlock && unlock->isLocked;
}

bool ItemOrigin::IsUnlocking() const {
    auto unlock = UnlockData();
    // TimeMin stands for a timer that was not started. The finish time is not compared with the
    // present, so this stays true past that moment until isLocked is cleared.
    return unlock && unlock->isLocked && unlock->unlockFinishTime > TimeUtilities::TimeMin();
}

bool ItemOrigin::CanSpawn() const {
    return _prop && (!_prop->spawnGroupIds.empty() || !_prop->spawnItems.empty());
}

bool ItemOrigin::CanMerge() const {
    if (!Item::CanMerge()) return false;
    // A chest merges only while locked with no timer started; a generator needs only the base
    // rule.
    if (IsDestroyBox()) return IsLocked() && !IsUnlocking();
    return true;
}

void ItemOrigin::InitializeUnlockData() {
    if (!IsDestroyBox() || !_data) return;
    if (!_data->originItemData) _data->originItemData = std::make_shared<OriginItemData>();
    // Only a chest without lock data gets a new, closed lock; an opened or running one is kept.
    if (!_data->originItemData->originUnlock) {
        auto unlock = std::make_shared<OriginUnlockData>();
        unlock->isLocked = true;
        _data->originItemData->originUnlock = unlock;
    }
}

void ItemOrigin::SetUnlock(std::shared_ptr<OriginUnlockData> data) {
    if (_data) {
        if (!_data->originItemData) _data->originItemData = std::make_shared<OriginItemData>();
        _data->originItemData->originUnlock = data;
    }
    if (ItemManager* items = Main::Item()) {
        // A null lock or one without a finish time takes the chest off the list. shared_from_this
        // needs a shared_ptr that already owns this item, so Construct, which ends here, cannot
        // run from a constructor.
        if (data && data->unlockFinishTime > TimeUtilities::TimeMin())
            items->RegisterBox(std::static_pointer_cast<ItemOrigin>(shared_from_this()));
        else
            items->UnregisterBox(this);
    }
    ItemOriginObject* view = Object();
    if (view) view->UpdateBatteryDisplay();
    if (view && data && !data->isLocked) view->UnlockEffect();
    MarkBoardChanged();
}

// The first source that applies decides: the tutorial item, the active quest's group at level 1,
// the weighted group list, then the list of explicit items. If none applies, group and value keep
// the defaults of ItemData.
std::shared_ptr<ItemData> ItemOrigin::SelectRandomItemData() const {
    auto result = std::make_shared<ItemData>();
    result->state = ItemState::Normal;
    if (BoardSceneState::Get() == GameState::InTutorial) {
        result->group = TUTORIAL_GROUP;
        result->value = 1;
        result->type = ItemType::A;
        return result;
    }
    const int roll = eng::Random::Range(0, ROLL_RANGE);
    bool questActive = false;
    const CustomerQuestProperty* quest =
        BoardServices::tryGetActiveQuest ? BoardServices::tryGetActiveQuest(Group(), questActive) : nullptr;
    // The limit is included, so the eight rolls 0 to 7 choose the quest item. Without an active
    // quest those rolls fall through to the spawn lists.
    if (roll <= QUEST_SPAWN_ROLL_MAX && quest && questActive) {
        result->group = quest->mergeItemGroup;
        result->value = 1;
    } else if (_prop && !_prop->spawnGroupIds.empty()) {
        // Copies, because the filter below must not alter the shared table row.
        std::vector<int> ids = _prop->spawnGroupIds;
        std::vector<int> weights = _prop->spawnGroupRates;
        OrderPrefs* orders = Prefs::Get<OrderPrefs>();
        if (orders && orders->CurrentWave() <= TYPE_C_FILTER_LAST_WAVE) {
            std::vector<int> keptIds, keptWeights;
            for (size_t i = 0; i < ids.size(); ++i) {
                const BoardItemProperty* first = BoardTable::Row(ids[i], 1);
                // Up to wave 6, a group whose level 1 row is type C is dropped together with its
                // weight, so both lists stay aligned. A group with no such row is kept.
                if (first && first->itemType == ItemType::C) continue;
                keptIds.push_back(ids[i]);
                keptWeights.push_back(i < weights.size() ? weights[i] : 0);
            }
            // If the filter removed every group, the unfiltered lists stay in use so there is
            // still something to pick.
            if (!keptIds.empty()) {
                ids = std::move(keptIds);
                weights = std::move(keptWeights);
            }
        }
        result->group = RandomPicker::Pick(ids, weights);
        // The picked index counts from 0 and levels from 1: index 2 gives level 3. A negative
        // index is raised to 0 and gives level 1.
        result->value =
            1 + std::max(0, RandomPicker::PickIndex(std::span<const int>(_prop->spawnValueRates)));
    } else if (_prop && !_prop->spawnItems.empty()) {
        // Here spawnValueRates weighs whole entries, not levels; each entry's text holds both
        // group and value.
        std::string text = RandomPicker::Pick(_prop->spawnItems, _prop->spawnValueRates);
        IntPair pair = ConvertValue::ToIntPair(CsvValue(text));
        result->group = pair.x;
        result->value = pair.y;
    }
    if (const BoardItemProperty* row = BoardTable::Row(result->group, result->value))
        result->type = row->itemType;
    return result;
}

void ItemOrigin::InitializeBattery(bool needCharge) {
    if (!_data) return;
    if (!_data->originItemData) _data->originItemData = std::make_shared<OriginItemData>();
    // Missing data starts with the row's full charge count; a saved count is left alone.
    if (!_data->originItemData->battery) {
        auto battery = std::make_shared<BatteryData>();
        battery->count = uint32_t(std::max(0, _prop ? _prop->chargeCount : 0));
        battery->ChargeStartDate = IsDestroyBox() ? TimeUtilities::TimeMin() : TimeUtilities::TimeCurrent();
        _data->originItemData->battery = battery;
    }
    // The old battery's loop and its subscriber must go before a second battery starts working on
    // the same BatteryData.
    DisposeBattery();
    _battery = std::make_unique<ItemOriginBattery>(this, _data->originItemData->battery, _prop);
    // Refilling before the subscription below keeps this change away from OnBatteryCountChanged;
    // OnMerged saves the cell itself afterwards.
    if (needCharge && _prop) _battery->SetCount(_prop->chargeCount);
    _battery->OnCountChanged.Add(this, [this] { OnBatteryCountChanged(); });
    CheckFirstOverCharge();
}

void ItemOrigin::DisposeBattery() {
    if (!_battery) return;
    _battery->Dispose();
    _battery.reset();
}

void ItemOrigin::OnBatteryCountChanged() {
    if (ItemOriginObject* view = Object()) view->UpdateBatteryDisplay();
    // While the generator is off its cell (dragged, or gone) the count travels in its record and is saved
    // where it lands; putting it back here would overwrite whatever took the cell.
    if (_cell && _cell->GetItem().get() == this) SaveCell();
}

void ItemOrigin::OnMerged() {
    if (!StandsOnCell()) return;
    // At the top level there is no next row, so the item stays as it is and only UnlockCellItems
    // below takes effect.
    if (const BoardItemProperty* next = _data ? BoardTable::Row(_data->group, _data->value + 1) : nullptr) {
        _data->value += 1;
        _prop = next;
        // Only a locked chest is refilled; a generator carries its count into the new level. _prop
        // has to be switched first, since IsLocked and the new battery both read it.
        InitializeBattery(IsLocked());
        SaveCell(true);
        ParticleEffects::Spawn("MergeEffect", ViewPosition());
    }
    UnlockCellItems();
}

void ItemOrigin::OnRemoved() {
    Item::OnRemoved();
    if (ItemManager* items = Main::Item()) items->UnregisterBox(this);
    // Only the charge loop ends; the battery and its count stay with the item.
    if (_battery) _battery->StopCharging();
}

void ItemOrigin::CheckFirstOverCharge() {
    if (Value() != FIRST_OVERCHARGE_VALUE || !_battery) return;
    SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    if (!simple) return;
    const std::string key = fmt::format(fmt::runtime(FIRST_OVERCHARGE_KEY), Group());
    // The flag is kept per group, so group 5 uses "first_overcharge_given/5". This check runs at
    // every battery setup, and the flag is what stops a second grant.
    if (simple->Get<bool>(key, false)) return;
    _battery->SetZero();
    // SetCount replaces the count, so the result is exactly 220 whatever was left before, even
    // above the row's full count.
    _battery->SetCount(FIRST_OVERCHARGE_COUNT);
    simple->Set<bool>(key, true);
}

void ItemOrigin::GenerateObject() {
    ObjectManager* objects = Main::Object();
    SetItemObject(objects ? objects->Instantiate<ItemOriginObject>() : nullptr);
    SetObject();
}

void ItemOrigin::SetObject() {
    if (ItemOriginObject* view = Object()) {
        view->Set(this);
        view->UpdateBatteryDisplay();
    }
}
