#pragma once
/// The item table: every board item level, with the lookups the board, generators, collection book and
/// orders make. The lookup caches are built on the first lookup and dropped by Clear and AddItem.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/BoardItemProperty.h"
#include "data/OrderedMap.h"
#include "frame/types/IntPair.h"

class ItemDataSO : public BaseDataSo {
public:
    using Row = BoardItemProperty;
    using Rows = std::vector<const BoardItemProperty*>;
    /// Group to its rows in table order; groups in order of first appearance unless a lookup sorts them.
    using GroupMap = OrderedMap<int, Rows>;
    /// Whether the action log has registered the item (group, value) in the collection.
    using IsRegistered = std::function<bool(int group, int value)>;

    /// The rows in table order; a null entry (a row of another class) is skipped by every lookup.
    std::vector<std::shared_ptr<BoardItemProperty>> properties;

    void Clear() override;
    /// Appends the row when it is a BoardItemProperty, else a null entry.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override;

    /// The row of the identity; a later duplicate wins. Null when absent.
    const BoardItemProperty* GetProperty(int group, int value) const;
    const BoardItemProperty* GetProperty(IntPair groupValue) const;
    /// The row of the group's highest value; null for a group the table lacks.
    const BoardItemProperty* GetMaxValueProperty(int group) const;
    /// The group is known and value is at least its highest value.
    bool IsHighestProperty(int group, int value) const;
    /// The first row in table order whose spawnGroupIds holds the group: its generator.
    const BoardItemProperty* GetOriginProperty(int group) const;
    /// The group's rows in table order; empty for a group the table lacks.
    Rows GetPropertiesByGroup(int group) const;
    /// Without destroyOnly, every group of the type; with it, the groups with a row whose destroy equals it,
    /// leaving out the mini-board event numbers 10000 to 19999.
    GroupMap GetGroupsByItemType(ItemType itemType, std::optional<bool> destroyOnly = std::nullopt) const;

    /// Collection pages: normal items (A, B, C, sorted by group), generators, chests, and tools, consumables
    /// and quest items (in that type order, unsorted).
    GroupMap GetCollectionItemNormal() const;
    GroupMap GetCollectionOrigin() const;
    GroupMap GetCollectionBox() const;
    GroupMap GetCollectionConsumables() const;
    /// The rows of the four pages above, in page order.
    Rows GetCollectionAllProperties() const;
    /// total: the rows of every page; registered: how many of them the action log has registered.
    void GetCollectionRegistrationInfo(const IsRegistered& isRegistered, int& registered, int& total) const;
    /// The group's rows that are not registered yet.
    int GetGroupRemainingCount(int group, const IsRegistered& isRegistered) const;

private:
    void EnsureCaches() const;
    void DropCaches();
    /// The rows of the types in order, merged per group.
    GroupMap CollectTypes(std::initializer_list<ItemType> types) const;

    mutable bool _cachesBuilt = false;
    mutable std::unordered_map<IntPair, const BoardItemProperty*> _propertyCache;
    mutable std::unordered_map<int, int> _maxValuePerGroup;
    mutable std::unordered_map<int, Rows> _groupPropertiesCache;
    mutable std::unordered_map<ItemType, GroupMap> _itemTypeGroupCache;
};
