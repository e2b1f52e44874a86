/*
 * Shows the saved inventory as a grid of slots and moves taken-out items to the board. Set is the
 * full redraw: it writes the fill display, sets both toggle groups from the record and applies
 * layout and sorting, the latter rebuilding the cells. A clicked cell comes back through
 * BookingItem, which hides the entry and redraws. Close then spawns the booked entries and takes
 * them out of the record. OnEnable and OnRelease both empty the booking list, so a booking lasts
 * for one showing of the popup.
 */
#include "features/inventory/UI_Inventory.h"

#include <algorithm>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/views/CellObject.h"
#include "data/BatteryData.h"
#include "data/ItemData.h"
#include "data/OriginItemData.h"
#include "data/Prefs/InventoryData.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/assets/Prefabs.h"
#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "features/inventory/UI_Inventory_Cell.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Utilities.h"
#include "hud/UI_GameBottom.h"
#include "hud/UI_GameScene.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UI_ToggleGroup.h"

namespace {

/// 100-ns ticks per millisecond.
constexpr int64_t TICKS_PER_MS = 10000;

/// Where items fly from to the board: the bottom bar's inventory button, in the board's world.
std::optional<eng::Vec3> InventoryButtonPosition() {
    // Any missing link from the scene to the button gives no position, and the caller then starts
    // the flight at the target cell itself.
    SceneManagerEx* scenes = Main::Scene();
    auto* screen = scenes ? dynamic_cast<UI_GameScene*>(scenes->SceneUI()) : nullptr;
    UI_GameBottom* bottom = screen ? screen->GameBottom() : nullptr;
    UI_InventoryButton* button = bottom ? bottom->InventoryButton() : nullptr;
    if (!button) return std::nullopt;
    return button->GetTransform().Position();
}

/// A generator's charging clock does not run while it is put away.
void PauseCharging(ItemData& item, int64_t storedMs) {
    // A stored time of zero or less, as after the device clock was set back, must not move the
    // start.
    if (item.type != ItemType::Origin || storedMs <= 0) return;
    const auto& origin = item.originItemData;
    if (!origin || !origin->battery || origin->battery->ChargeStartDate == 0) return;
    // Moving the start forward by the time in storage keeps the elapsed charge as it was: 60,000
    // ms put away adds 600,000,000 ticks, which is the same minute.
    origin->battery->ChargeStartDate += storedMs * TICKS_PER_MS;
}

} // namespace

// The sizes are chosen together with the column counts: four cells take 4 x 175 + 3 x 15 = 745,
// five take 760 and six take 755, so the rows stay about equally wide. Change one pair and its row
// may no longer fit beside the others.
const std::map<LayoutType, std::pair<float, float>> UI_Inventory::_cellSize = {
    {LayoutType::Four, {175, 15}},
    {LayoutType::Five, {140, 15}},
    {LayoutType::Six, {120, 7}},
};

bool UI_Inventory::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _inventoryFillText = Utilities::FindChild<UI_Text>(this, "text_InventoryFill");
    _inventoryFillImage = Utilities::FindChild<UI_Image>(this, "image_InventoryFill");
    _layoutGroup = Utilities::FindChild<UI_ToggleGroup>(this, "toggles_Layout");
    _gridLayout = Utilities::FindChild<eng::GridLayoutGroup>(this, "Content");
    _sortingGroup = Utilities::FindChild<UI_ToggleGroup>(this, "toggles_Sorting");
    _prefs = Prefs::Get<InventoryPrefs>();
    if (_layoutGroup) {
        _layoutGroup->Initialize();
        // Removing before adding keeps a single subscription if this part runs again; a second one
        // would handle each change twice.
        _layoutGroup->OnIndexChanged.Remove(this, &UI_Inventory::UpdateLayout);
        _layoutGroup->OnIndexChanged.Add(this, &UI_Inventory::UpdateLayout);
    }
    if (_sortingGroup) {
        _sortingGroup->Initialize();
        _sortingGroup->OnIndexChanged.Remove(this, &UI_Inventory::UpdateSorting);
        _sortingGroup->OnIndexChanged.Add(this, &UI_Inventory::UpdateSorting);
    }
    // The slot cells are copied from the first one: name the template they come from.
    if (_gridLayout)
        if (auto* first = GenerateCellsFromData().FindFirstValidTemplateUI<UI_Inventory_Cell>(
                &_gridLayout->GetGameObject()->GetTransform()))
            first->SetPoolKey(std::string(CELL_TEMPLATE));
    return true;
}

void UI_Inventory::OnEnable() {
    _bookedItems.clear();
    UI_Popup::OnEnable();
}

void UI_Inventory::OnRelease() {
    // Whatever was booked and not placed is still in the record.
    _bookedItems.clear();
    UI_Popup::OnRelease();
}

bool UI_Inventory::CanBuySlot(int capacity) {
    // The capacity after the purchase has to stay strictly below MAX_CAPACITY. The diamond and the
    // ad path both ask here before they add a slot.
    return capacity + 1 < InventoryPrefs::MAX_CAPACITY;
}

std::vector<std::shared_ptr<InventoryData>> UI_Inventory::ShownItems() {
    std::vector<std::shared_ptr<InventoryData>> shown;
    if (!_prefs) return shown;
    // Entries are compared by pointer, not by item, so booking one of two equal items hides just
    // that one.
    for (const auto& entry : _prefs->GetSorted())
        if (std::find(_bookedItems.begin(), _bookedItems.end(), entry) == _bookedItems.end())
            shown.push_back(entry);
    return shown;
}

int UI_Inventory::ShownCount() const {
    // Plain subtraction works because BookingItem admits stored entries alone, and each of them
    // once: 12 stored and 3 booked show 9.
    return _prefs ? std::max(0, _prefs->Count() - int(_bookedItems.size())) : 0;
}

void UI_Inventory::Set() {
    Initialize();
    if (!_prefs) return;
    const int count = ShownCount();
    const int capacity = _prefs->CurrentCapacity();
    if (_inventoryFillText)
        _inventoryFillText->SetText(std::to_string(count) + " / " + std::to_string(capacity));
    // A capacity of 0 shows an empty bar instead of dividing by zero.
    if (_inventoryFillImage)
        _inventoryFillImage->SetFill(capacity > 0 ? float(count) / float(capacity) : 0.0f);
    if (_layoutGroup) _layoutGroup->SetActiveIndex(int(_prefs->CurrentLayoutType()), false);
    if (_sortingGroup) _sortingGroup->SetActiveIndex(int(_prefs->CurrentSortType()), false);
    UpdateLayout(_layoutGroup ? _layoutGroup->ActiveIndex() : int(_prefs->CurrentLayoutType()));
    // UpdateSorting ends in UpdateCell, so this call is what rebuilds the cells. Without a toggle
    // group the index comes from the record.
    UpdateSorting(_sortingGroup ? _sortingGroup->ActiveIndex() : int(_prefs->CurrentSortType()));
}

void UI_Inventory::UpdateLayout(int idx) {
    // An index without a row in the size table is dropped here, before it can reach the record.
    auto row = _cellSize.find(LayoutType(idx));
    if (row == _cellSize.end() || !_prefs) return;
    _prefs->SetCurrentLayoutType(row->first);
    if (!_gridLayout) return;
    const auto [size, spacing] = row->second;
    _gridLayout->SetCellSize({size, size});
    _gridLayout->SetSpacing({spacing, spacing});
    _gridLayout->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
    // Indices 0, 1 and 2 give 4, 5 and 6 columns, which agrees with the size table as long as
    // LayoutType counts up from Four at 0.
    _gridLayout->SetConstraintCount(idx + 4);
}

void UI_Inventory::UpdateSorting(int idx) {
    // The range is checked before the cast, so an index outside SortType is not saved.
    if (!_prefs || idx < int(SortType::Newest) || idx > int(SortType::Origin)) return;
    _prefs->SetCurrentSortType(SortType(idx));
    UpdateCell();
}

void UI_Inventory::UpdateCell() {
    if (!_prefs || !_gridLayout) return;
    const std::vector<std::shared_ptr<InventoryData>> items = ShownItems();
    eng::Transform* grid = &_gridLayout->GetGameObject()->GetTransform();
    // The two special cells are parked under the popup while the slot cells are generated, so they
    // are not among the grid's children then. SetSpecialCell puts a shown one back.
    for (UI_Inventory_Cell* special : {_diaCell, _adCell})
        if (special) special->GetTransform().SetParent(&GetTransform(), false);
    // The cells are generated from slot numbers and not from items, so free slots get a cell too:
    // with capacity 8 and 5 shown items, slots 0 to 4 receive an item and 5 to 7 receive null.
    std::vector<int> slots(size_t(std::max(0, _prefs->CurrentCapacity())));
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = int(i);
    _cells = GenerateCellsFromData().GenerateUI<int, UI_Inventory_Cell>(
        slots, grid, [&items](const int& slot, UI_Inventory_Cell* cell) {
            cell->Set(CellType::None, size_t(slot) < items.size() ? items[size_t(slot)] : nullptr);
        });
    const int capacity = _prefs->CurrentCapacity();
    // Each special cell moves itself to the end when shown, so this order puts the diamond cell
    // after the slots and the ad cell last.
    SetSpecialCell(_diaCell, CellType::Dia, CanBuySlot(capacity));
    SetSpecialCell(_adCell, CellType::Ad, capacity < AD_SLOT_LIMIT);
}

// The pointer comes in by reference, so a cell made here lands in the member and is reused by
// later redraws. A hidden cell is switched off, not destroyed.
void UI_Inventory::SetSpecialCell(UI_Inventory_Cell*& cell, CellType type, bool show) {
    if (!show) {
        if (cell) cell->GetGameObject()->SetActive(false);
        return;
    }
    if (!_gridLayout) return;
    eng::GameObject* grid = _gridLayout->GetGameObject();
    if (!cell) {
        eng::GameObject* made = eng::Prefabs::Instantiate(CELL_TEMPLATE, grid);
        cell = made ? made->GetComponent<UI_Inventory_Cell>() : nullptr;
        if (!cell) return;
        made->SetName(type == CellType::Dia ? "cell_Dia" : "cell_Ad");
    }
    cell->GetTransform().SetParent(&grid->GetTransform(), false);
    cell->GetGameObject()->SetActive(true);
    cell->Set(type);
    cell->GetTransform().SetAsLastSibling();
}

void UI_Inventory::BookingItem(const std::shared_ptr<InventoryData>& data) {
    if (!data || !_prefs) return;
    const auto& stored = _prefs->Items();
    // These two checks keep the rule ShownCount depends on: a booked entry is in the record and is
    // booked once.
    if (std::find(stored.begin(), stored.end(), data) == stored.end()) return;
    if (std::find(_bookedItems.begin(), _bookedItems.end(), data) != _bookedItems.end()) return;
    _bookedItems.push_back(data);
    Set();
}

void UI_Inventory::Close() {
    // Placement comes before the base Close, since OnRelease drops whatever is still booked. The
    // state test skips it when Close is called again while the popup is already closing.
    if (!_bookedItems.empty() && GetState() != State::Closing) PlaceBookedItems();
    UI_Popup::Close();
}

void UI_Inventory::PlaceBookedItems() {
    BoardManager* boards = Main::Board();
    Board* board = boards ? boards->GetBoard() : nullptr;
    // Without a board the record is left untouched, so the booked items are still in the inventory
    // at the next opening.
    if (!board || !_prefs) return;
    const std::optional<eng::Vec3> from = InventoryButtonPosition();
    const int64_t now = eng::UtcClock::NowUnixMs();
    for (const std::shared_ptr<InventoryData>& entry : _bookedItems) {
        if (!entry->itemData) continue;
        // Done before the spawn and for both outcomes. An item that goes back in is stored with a
        // new time, so the stretch counted here is not added a second time when it is next taken
        // out.
        PauseCharging(*entry->itemData, now - entry->acquiredTime);
        std::shared_ptr<Item> item;
        Cell* cell = nullptr;
        // The entry leaves the record after the board has accepted the item, not before.
        if (board->TrySpawnItem({SPAWN_X, SPAWN_Y}, entry->itemData, item, cell)) {
            _prefs->Remove(entry);
            if (cell)
                board
                    ->PlaySpawnAnimationAsync(item, cell,
                                              from.value_or(cell->Object()->GetTransform().Position()))
                    .Forget("inventory spawn");
        } else {
            // The board filled up: it goes back in, stored from now.
            _prefs->Remove(entry);
            _prefs->Add(entry->itemData);
        }
    }
    _bookedItems.clear();
}
