#pragma once
/// The save record of the inventory: the items put away, their sort order, the grid layout and the capacity.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/ItemData.h"
#include "data/Prefs/InventoryData.h"
#include "data/Prefs/InventoryLayout.h"
#include "data/Prefs/PrefData.h"
#include "data/Prefs/PrefValue.h"
#include "engine/base/Json.h"
#include "engine/core/Event.h"

class InventoryPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "InventoryPrefs";
    /// Capacities of this and above are refused.
    static constexpr int32_t MAX_CAPACITY = 128;

    InventoryPrefs();

    int Count() const { return int(_itemList.size()); }
    const std::vector<std::shared_ptr<InventoryData>>& Items() const { return _itemList; }

    int32_t CurrentCapacity() const { return _currentCapacity.Value(); }
    /// MAX_CAPACITY or more is ignored; any other value is stored, then onInventoryChanged is raised and the
    /// record marked dirty (also for an unchanged value).
    void SetCurrentCapacity(int32_t capacity);
    SortType CurrentSortType() const { return _currentSortType.Value(); }
    void SetCurrentSortType(SortType type) { _currentSortType.SetValue(type); }
    LayoutType CurrentLayoutType() const { return _currentLayout.Value(); }
    void SetCurrentLayoutType(LayoutType layout) { _currentLayout.SetValue(layout); }

    /// False (nothing changes) when full; else appends the item with now, marks dirty, raises the event.
    bool Add(std::shared_ptr<ItemData> data);
    /// Removes that entry; an entry that is not stored logs "Error removing item inventory".
    void Remove(const std::shared_ptr<InventoryData>& item);
    /// Writes the sort type (the given one, else the current one) and sorts the stored list in place.
    const std::vector<std::shared_ptr<InventoryData>>&
    GetSorted(std::optional<SortType> sortType = std::nullopt);
    /// Per stored item: {"item_type_id": its analytics id, "is_locked": its generator's lock flag}.
    std::vector<eng::Json> InventorySnapShot() const;

    /// Empty list, sort Newest, layout Four, capacity 4.
    void Clear() override;

    /// Raised after an add, a removal and a capacity change (not saved).
    eng::Event<> onInventoryChanged;

    /// Negative when a sorts before b under the sort type.
    static int Compare(SortType type, const InventoryData& a, const InventoryData& b);

    static const eng::NrbfClass<InventoryPrefs>& NrbfDescribe();

protected:
    /// Entries a file left null are dropped, so every stored entry is an object.
    void OnDeserialized() override;
    void RebindPrefValues() override;

private:
    std::vector<std::shared_ptr<InventoryData>> _itemList;
    PrefValue<SortType> _currentSortType;
    PrefValue<LayoutType> _currentLayout;
    PrefValue<int32_t> _currentCapacity;
};
