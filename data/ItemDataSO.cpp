/*
 * Owns the item rows in one vector and answers most lookups from four indexes, built together on
 * the first lookup after a change. The indexes and the returned lists hold raw pointers to rows
 * the vector owns, so they must not be used after Clear. Code that edits properties directly
 * bypasses DropCaches and leaves built indexes stale. The collection pages come from the type
 * index, and the registration totals come from the pages, with the caller's predicate telling
 * which items are registered.
 */
#include "data/ItemDataSO.h"

#include <algorithm>

namespace {

/// Group numbers of the mini-board event types, left out of the generator and chest pages.
bool IsMiniBoardGroup(int group) {
    // Widened first so that subtracting from a very low group number can't overflow. 10000 gives
    // offset 0 and 19999 gives 9999, both inside; 20000 gives 10000, outside.
    const long long offset = static_cast<long long>(group) - 10000;
    return offset >= 0 && offset <= 9999;
}

} // namespace

void ItemDataSO::Clear() {
    properties.clear();
    DropCaches();
}

void ItemDataSO::AddItem(std::shared_ptr<ICsvGenerate> item) {
    properties.push_back(std::dynamic_pointer_cast<BoardItemProperty>(item));
    // A new row can replace an identity or raise a group's maximum, so the indexes are discarded
    // whole and rebuilt later rather than patched.
    DropCaches();
}

void ItemDataSO::DropCaches() {
    _cachesBuilt = false;
    _propertyCache.clear();
    _maxValuePerGroup.clear();
    _groupPropertiesCache.clear();
    _itemTypeGroupCache.clear();
}

void ItemDataSO::EnsureCaches() const {
    // The first lookup writes the mutable indexes without a lock, although it is const, so it must
    // not run on two threads at once.
    if (_cachesBuilt) return;
    _propertyCache.reserve(properties.size());
    for (const auto& row : properties) {
        if (!row) continue;
        // Assignment lets a later duplicate win here, but the lists below keep both rows, so a
        // duplicated identity is counted twice in pages and totals.
        _propertyCache[{row->group, row->value}] = row.get();
        // The group's first row seeds the maximum, so no starting value has to be assumed: values
        // 2, 5, 3 give 2, then 5, and stay at 5.
        auto [max, inserted] = _maxValuePerGroup.try_emplace(row->group, row->value);
        if (!inserted && row->value > max->second) max->second = row->value;
        _groupPropertiesCache[row->group].push_back(row.get());
        _itemTypeGroupCache[row->itemType][row->group].push_back(row.get());
    }
    _cachesBuilt = true;
}

const BoardItemProperty* ItemDataSO::GetProperty(int group, int value) const {
    EnsureCaches();
    auto it = _propertyCache.find({group, value});
    return it == _propertyCache.end() ? nullptr : it->second;
}

const BoardItemProperty* ItemDataSO::GetProperty(IntPair groupValue) const {
    return GetProperty(groupValue.x, groupValue.y);
}

const BoardItemProperty* ItemDataSO::GetMaxValueProperty(int group) const {
    EnsureCaches();
    auto it = _maxValuePerGroup.find(group);
    return it == _maxValuePerGroup.end() ? nullptr : GetProperty(group, it->second);
}

bool ItemDataSO::IsHighestProperty(int group, int value) const {
    EnsureCaches();
    auto it = _maxValuePerGroup.find(group);
    return it != _maxValuePerGroup.end() && value >= it->second;
}

const BoardItemProperty* ItemDataSO::GetOriginProperty(int group) const {
    EnsureCaches();
    // No index covers spawnGroupIds, so this walks the rows and each row's list; table order
    // decides when several rows name the group.
    for (const auto& row : properties)
        if (row && std::ranges::find(row->spawnGroupIds, group) != row->spawnGroupIds.end()) return row.get();
    return nullptr;
}

ItemDataSO::Rows ItemDataSO::GetPropertiesByGroup(int group) const {
    EnsureCaches();
    auto it = _groupPropertiesCache.find(group);
    return it == _groupPropertiesCache.end() ? Rows{} : it->second;
}

ItemDataSO::GroupMap ItemDataSO::GetGroupsByItemType(ItemType itemType,
                                                     std::optional<bool> destroyOnly) const {
    EnsureCaches();
    auto it = _itemTypeGroupCache.find(itemType);
    if (it == _itemTypeGroupCache.end()) return {};
    // Without the filter the type's groups are returned as they are, mini-board numbers included.
    if (!destroyOnly) return it->second;
    GroupMap groups;
    for (const auto& [group, rows] : it->second) {
        if (IsMiniBoardGroup(group)) continue;
        // One matching row admits the group with all its rows. A group whose rows differ in
        // destroy therefore appears under both true and false, and so on both the generator and
        // the chest page.
        if (std::ranges::any_of(rows,
                                [&](const BoardItemProperty* row) { return row->destroy == *destroyOnly; }))
            groups.InsertOrAssign(group, rows);
    }
    return groups;
}

ItemDataSO::GroupMap ItemDataSO::CollectTypes(std::initializer_list<ItemType> types) const {
    EnsureCaches();
    GroupMap result;
    for (ItemType type : types) {
        auto it = _itemTypeGroupCache.find(type);
        if (it == _itemTypeGroupCache.end()) continue;
        for (const auto& [group, rows] : it->second) {
            // Creates an empty list for a new group. When two of the types share a group number,
            // the rows of the later type follow those of the earlier one.
            Rows& merged = result[group];
            merged.insert(merged.end(), rows.begin(), rows.end());
        }
    }
    return result;
}

ItemDataSO::GroupMap ItemDataSO::GetCollectionItemNormal() const {
    GroupMap result = CollectTypes({ItemType::A, ItemType::B, ItemType::C});
    // Needed because the groups arrive type by type, all of A before the new ones of B and C.
    result.SortByKey();
    return result;
}

ItemDataSO::GroupMap ItemDataSO::GetCollectionOrigin() const {
    return GetGroupsByItemType(ItemType::Origin, false);
}

ItemDataSO::GroupMap ItemDataSO::GetCollectionBox() const {
    return GetGroupsByItemType(ItemType::Origin, true);
}

ItemDataSO::GroupMap ItemDataSO::GetCollectionConsumables() const {
    return CollectTypes({ItemType::MagicTool, ItemType::Consumable, ItemType::CustomerQuest});
}

ItemDataSO::Rows ItemDataSO::GetCollectionAllProperties() const {
    Rows all;
    // The initializer list keeps the four temporary pages alive for the whole loop; the copied row
    // pointers outlast them because the table owns the rows.
    for (const GroupMap& page :
         {GetCollectionItemNormal(), GetCollectionOrigin(), GetCollectionBox(), GetCollectionConsumables()})
        for (const auto& [group, rows] : page)
            all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

void ItemDataSO::GetCollectionRegistrationInfo(const IsRegistered& isRegistered, int& registered,
                                               int& total) const {
    const Rows all = GetCollectionAllProperties();
    total = static_cast<int>(all.size());
    registered = static_cast<int>(std::ranges::count_if(
        all, [&](const BoardItemProperty* row) { return isRegistered(row->group, row->value); }));
}

int ItemDataSO::GetGroupRemainingCount(int group, const IsRegistered& isRegistered) const {
    // An unknown group gives an empty list and so 0, the same answer as a fully registered group.
    const Rows rows = GetPropertiesByGroup(group);
    return static_cast<int>(std::ranges::count_if(
        rows, [&](const BoardItemProperty* row) { return !isRegistered(row->group, row->value); }));
}
