#pragma once
/// The inventory popup: the items put away, in a grid of four, five or six columns and one of four sort
/// orders, with a cell that buys a slot for diamonds and, for the first slots, one that unlocks a slot for
/// rewarded ads. Items taken out are booked and land on the board when the popup closes.
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Prefs/InventoryLayout.h"
#include "ui/UI_Popup.h"

namespace eng {
class GridLayoutGroup;
}
class InventoryData;
class InventoryPrefs;
class UI_Image;
class UI_Inventory_Cell;
class UI_Text;
class UI_ToggleGroup;
enum class CellType : int;

/// Booked items stay in the save record, left out of the grid and the count, until they are on the board:
/// a popup that goes without its close, or a run that ends while it is open, loses nothing.
class UI_Inventory : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Inventory";
    static constexpr std::string_view CELL_TEMPLATE = "Cell_Inventory";
    /// Below this capacity the ad cell is offered.
    static constexpr int AD_SLOT_LIMIT = 6;
    /// Where taken-out items are placed on the board: the nearest free cell to this position.
    static constexpr int SPAWN_X = 0;
    static constexpr int SPAWN_Y = 0;
    /// Cell size and spacing (square) per layout.
    static const std::map<LayoutType, std::pair<float, float>> _cellSize;

    bool Initialize() override;
    /// Redraws everything from the record.
    void Set();
    void UpdateLayout(int idx);
    void UpdateSorting(int idx);
    void UpdateCell();
    void SetSpecialCell(UI_Inventory_Cell*& cell, CellType type, bool show);
    /// Takes one stored item out: it goes to the board when the popup closes.
    void BookingItem(const std::shared_ptr<InventoryData>& data);
    /// Places the booked items, then closes.
    void Close() override;
    void OnRelease() override;

    /// The diamond cell is offered while one more slot can still be stored.
    static bool CanBuySlot(int capacity);
    /// The stored items the grid shows: sorted, booked ones left out.
    std::vector<std::shared_ptr<InventoryData>> ShownItems();
    int ShownCount() const;
    const std::vector<std::shared_ptr<InventoryData>>& BookedItems() const { return _bookedItems; }
    const std::vector<UI_Inventory_Cell*>& Cells() const { return _cells; }
    UI_Inventory_Cell* DiaCell() const { return _diaCell; }
    UI_Inventory_Cell* AdCell() const { return _adCell; }
    eng::GridLayoutGroup* Grid() const { return _gridLayout; }
    UI_ToggleGroup* LayoutToggles() const { return _layoutGroup; }
    UI_ToggleGroup* SortingToggles() const { return _sortingGroup; }

protected:
    void OnEnable() override;

private:
    void PlaceBookedItems();

    UI_Text* _inventoryFillText = nullptr;
    UI_Image* _inventoryFillImage = nullptr;
    UI_ToggleGroup* _layoutGroup = nullptr;
    eng::GridLayoutGroup* _gridLayout = nullptr;
    UI_ToggleGroup* _sortingGroup = nullptr;
    std::vector<UI_Inventory_Cell*> _cells;
    UI_Inventory_Cell* _diaCell = nullptr;
    UI_Inventory_Cell* _adCell = nullptr;
    InventoryPrefs* _prefs = nullptr;
    std::vector<std::shared_ptr<InventoryData>> _bookedItems;
};
