/*
 * Keeps the list of items put away, refuses additions beyond a capacity and sorts the list by one
 * of four orders. Add stamps each item with the current time, which the orders use as a criterion;
 * GetSorted stores the chosen order and rearranges the list itself, so Items and InventorySnapShot
 * follow the last sort, with later additions at the end. Add, Remove and SetCurrentCapacity mark
 * the record dirty and raise onInventoryChanged. Reading a save drops entries without an item, and
 * Clear supplies the starting values, for the constructor too.
 */
#include "data/Prefs/InventoryPrefs.h"

#include <algorithm>

#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/RunningServices.h"
#include "data/Prefs/SaveDescriptors.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "frame/managers/LocalizationManager.h"

namespace {

// Rank for SortType::Item, lower first: A, B and C share rank 0 and are told apart by TieBreak,
// Origin follows the other listed types, and an unlisted type goes last with 99.
int ItemPriority(ItemType type) {
    switch (type) {
    case ItemType::Origin:
        return 4;
    case ItemType::A:
    case ItemType::B:
    case ItemType::C:
        return 0;
    case ItemType::MagicTool:
        return 1;
    case ItemType::Consumable:
        return 2;
    case ItemType::CustomerQuest:
        return 3;
    default:
        return 99;
    }
}

// Rank for SortType::Origin: Origin and the A, B, C group trade places (0 and 4), while the types
// between them keep their ItemPriority rank.
int GeneratorPriority(ItemType type) {
    switch (type) {
    case ItemType::Origin:
        return 0;
    case ItemType::A:
    case ItemType::B:
    case ItemType::C:
        return 4;
    default:
        return ItemPriority(type);
    }
}

// Compares instead of subtracting, so 64-bit times can neither overflow nor be cut down to int.
template <class T> int Ascending(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// Group ascending, then value descending, then acquired time descending.
int TieBreak(const ItemData& a, const ItemData& b, int64_t timeA, int64_t timeB) {
    if (int c = Ascending(a.group, b.group)) return c;
    // Swapped arguments turn the order around: for values 5 and 3 this is Ascending(3, 5) = -1, so
    // the 5 comes first.
    if (int c = Ascending(b.value, a.value)) return c;
    return Ascending(timeB, timeA);
}

/// The entry's item; an empty item for a missing entry or item.
const ItemData& ItemOf(const InventoryData* entry) {
    // Static, so the returned reference stays valid after the call.
    static const ItemData none;
    return entry && entry->itemData ? *entry->itemData : none;
}

} // namespace

eng::NrbfEnumName NrbfDescribe(SortType) {
    return {"SortType", GAME_LIBRARY};
}

eng::NrbfEnumName NrbfDescribe(LayoutType) {
    return {"LayoutType", GAME_LIBRARY};
}

const eng::NrbfClass<InventoryData>& InventoryData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<InventoryData>("InventoryData", GAME_LIBRARY)
                              .Field("itemData", &InventoryData::itemData)
                              .Field("acquiredTime", &InventoryData::acquiredTime);
    return c;
}

InventoryPrefs::InventoryPrefs() : PrefData(KEY) {
    Clear();
}

void InventoryPrefs::SetCurrentCapacity(int32_t capacity) {
    // 127 is the highest capacity accepted. Lowering it below Count() removes nothing; Add just
    // refuses until enough items are gone.
    if (capacity >= MAX_CAPACITY) return;
    _currentCapacity.SetValue(capacity);
    onInventoryChanged.Raise();
    OnChanged();
}

bool InventoryPrefs::Add(std::shared_ptr<ItemData> data) {
    // With the starting capacity of 4, the fifth item is refused.
    if (Count() >= CurrentCapacity()) return false;
    auto entry = std::make_shared<InventoryData>();
    entry->itemData = std::move(data);
    entry->acquiredTime = eng::UtcClock::NowUnixMs();
    _itemList.push_back(std::move(entry));
    OnChanged();
    onInventoryChanged.Raise();
    return true;
}

void InventoryPrefs::Remove(const std::shared_ptr<InventoryData>& item) {
    // Matches the same entry object, not equal contents, so two entries for the same kind of item
    // stay distinct.
    auto it = std::find(_itemList.begin(), _itemList.end(), item);
    if (it == _itemList.end()) {
        eng::Log::Error("Error removing item inventory");
        return;
    }
    // The argument may refer to an element of this very list, so it must not be read after the
    // erase.
    _itemList.erase(it);
    OnChanged();
    onInventoryChanged.Raise();
}

// Each order falls through its criteria until one differs; 0 means that all of them are equal.
// GetSorted relies on this being a consistent order, as std::sort requires.
int InventoryPrefs::Compare(SortType type, const InventoryData& a, const InventoryData& b) {
    const ItemData& itemA = ItemOf(&a);
    const ItemData& itemB = ItemOf(&b);
    switch (type) {
    case SortType::Newest:
        if (int c = Ascending(b.acquiredTime, a.acquiredTime)) return c;
        if (int c = Ascending(itemA.group, itemB.group)) return c;
        return Ascending(itemB.value, itemA.value);
    case SortType::Level:
        if (int c = Ascending(itemB.value, itemA.value)) return c;
        if (int c = Ascending(itemA.group, itemB.group)) return c;
        return Ascending(b.acquiredTime, a.acquiredTime);
    case SortType::Item:
        if (int c = Ascending(ItemPriority(itemA.type), ItemPriority(itemB.type))) return c;
        return TieBreak(itemA, itemB, a.acquiredTime, b.acquiredTime);
    case SortType::Origin:
        if (int c = Ascending(GeneratorPriority(itemA.type), GeneratorPriority(itemB.type))) return c;
        return TieBreak(itemA, itemB, a.acquiredTime, b.acquiredTime);
    default:
        return 0;
    }
}

const std::vector<std::shared_ptr<InventoryData>>&
InventoryPrefs::GetSorted(std::optional<SortType> sortType) {
    // Without an argument the current type is used again, which puts items added since the last
    // sort in their place.
    const SortType type = sortType.value_or(CurrentSortType());
    SetCurrentSortType(type);
    // std::sort is not stable, so entries that compare equal may change places between calls. The
    // result is the stored list itself, not a copy, and later additions, removals and sorts show
    // through it.
    std::sort(_itemList.begin(), _itemList.end(),
              [type](const std::shared_ptr<InventoryData>& a, const std::shared_ptr<InventoryData>& b) {
                  static const InventoryData empty;
                  return Compare(type, a ? *a : empty, b ? *b : empty) < 0;
              });
    return _itemList;
}

std::vector<eng::Json> InventoryPrefs::InventorySnapShot() const {
    std::vector<eng::Json> snapshot;
    const LocalizationManager* locale = RunningServices::Locale();
    for (const auto& entry : _itemList) {
        const ItemData& item = ItemOf(entry.get());
        const auto& origin = item.originItemData;
        eng::Json properties = eng::Json::object();
        // Without a localization manager the id is an empty text, and the entry is still reported.
        properties["item_type_id"] = locale ? locale->GetItemNameKr(item.group, item.value) : std::string();
        // An item without generator data or without a lock counts as not locked.
        properties["is_locked"] = origin && origin->originUnlock && origin->originUnlock->isLocked;
        snapshot.push_back(std::move(properties));
    }
    return snapshot;
}

// Neither marks the record dirty nor raises onInventoryChanged itself. The values are built anew
// with this record as their owner.
void InventoryPrefs::Clear() {
    _itemList.clear();
    _currentSortType = PrefValue<SortType>(SortType::Newest, this);
    _currentLayout = PrefValue<LayoutType>(LayoutType::Four, this);
    _currentCapacity = PrefValue<int32_t>(4, this);
}

// A new PrefValue field has to be added here as well as in Clear and NrbfDescribe.
void InventoryPrefs::RebindPrefValues() {
    _currentSortType.Rebind(this);
    _currentLayout.Rebind(this);
    _currentCapacity.Rebind(this);
}

void InventoryPrefs::OnDeserialized() {
    PrefData::OnDeserialized();
    // Also drops entries that exist but hold no item, so they take up no capacity.
    std::erase_if(_itemList, [](const auto& entry) { return !entry || !entry->itemData; });
}

const eng::NrbfClass<InventoryPrefs>& InventoryPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<InventoryPrefs>(KEY, GAME_LIBRARY)
                              .Field("_itemList", &InventoryPrefs::_itemList)
                              .Field("_currentSortType", &InventoryPrefs::_currentSortType)
                              .Field("_currentLayout", &InventoryPrefs::_currentLayout)
                              .Field("_currentCapacity", &InventoryPrefs::_currentCapacity);
    return c;
}
