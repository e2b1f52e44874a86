/*
 * Stores the board cells that differ from, or were written over, the starting board, and falls
 * back to that board for the rest. Reads go through GetCell, which hands out the stored object
 * itself or a fresh deep copy. A change to such a copy is lost unless it is stored with SetCell.
 */
#include "data/Prefs/BoardPrefs.h"

#include <fmt/format.h>

#include "data/DefaultBoardData.h"
#include "data/LoadTable.h"
#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/SaveDescriptors.h"

namespace {

// Copies one level only: pointers inside the record would still be shared, which is why DeepCopy
// replaces them one by one.
template <class T> std::shared_ptr<T> CopyOf(const std::shared_ptr<T>& source) {
    return source ? std::make_shared<T>(*source) : nullptr;
}

} // namespace

BoardPrefs::BoardPrefs() : PrefData(KEY) {
    Clear();
}

void BoardPrefs::SetCells(CellMap cells) {
    // Cells are compared by pointer, not by content: equal cells in new objects count as a change,
    // while a stored cell edited in place does not.
    if (cells == _cells) return;
    _cells = std::move(cells);
    OnChanged();
}

void BoardPrefs::SetIsBottomRowUnlocked(bool unlocked) {
    if (unlocked == _isBottomRowUnlocked) return;
    _isBottomRowUnlocked = unlocked;
    OnChanged();
}

std::string BoardPrefs::GetCellKey(int x, int y) {
    return fmt::format("{}_{}", x, y);
}

std::shared_ptr<CellData> BoardPrefs::DeepCopy(const std::shared_ptr<CellData>& cell) {
    if (!cell) return nullptr;
    auto copy = std::make_shared<CellData>();
    copy->unlockData = CopyOf(cell->unlockData);
    if (cell->itemData) {
        copy->itemData = std::make_shared<ItemData>(*cell->itemData);
        // The copied item still points at the source's bubble and origin records, so both are
        // replaced with new ones.
        copy->itemData->bubbleData = CopyOf(cell->itemData->bubbleData);
        if (const auto& origin = cell->itemData->originItemData) {
            copy->itemData->originItemData = std::make_shared<OriginItemData>();
            copy->itemData->originItemData->originUnlock = CopyOf(origin->originUnlock);
            copy->itemData->originItemData->battery = CopyOf(origin->battery);
        }
    }
    return copy;
}

std::shared_ptr<CellData> BoardPrefs::GetCell(int x, int y) {
    auto it = _cells.find(GetCellKey(x, y));
    if (it != _cells.end()) return it->second;
    return DeepCopy(GetDefaultCell(x, y));
}

void BoardPrefs::SetCell(int x, int y, std::shared_ptr<CellData> cell) {
    _cells[GetCellKey(x, y)] = std::move(cell);
    OnChanged();
}

void BoardPrefs::SetCell(int x, int y, std::shared_ptr<ItemData> item) {
    std::shared_ptr<CellData> cell = GetCell(x, y);
    if (!cell) cell = std::make_shared<CellData>();
    // A stored cell is changed in place, so others holding it see the new item, and its lock data
    // is kept.
    cell->itemData = std::move(item);
    _cells[GetCellKey(x, y)] = std::move(cell);
    OnChanged();
}

std::shared_ptr<CellData> BoardPrefs::GetDefaultCell(int x, int y) {
    // Loaded on first need and then kept; a failed load is tried again on the next call.
    if (!_defaultBoardData) _defaultBoardData = LoadTable<DefaultBoardData>(DEFAULT_BOARD_PATH);
    return _defaultBoardData ? _defaultBoardData->GetCellData(x, y) : nullptr;
}

int BoardPrefs::GetUnlockedCellCount() {
    int count = 0;
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            auto cell = GetCell(x, y);
            // A position with no cell at all is not counted, but a cell without lock data is.
            if (cell && (!cell->unlockData || !cell->unlockData->isLocked)) ++count;
        }
    return count;
}

int BoardPrefs::GetItemCount() {
    int count = 0;
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            auto cell = GetCell(x, y);
            if (cell && cell->HasItem()) ++count;
        }
    return count;
}

void BoardPrefs::UnlockBottomRow() {
    SetIsBottomRowUnlocked(true);
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        std::shared_ptr<CellData> cell = GetCell(x, LOCKED_ROW);
        if (!cell) cell = std::make_shared<CellData>();
        if (cell->unlockData) cell->unlockData->Unlock();
        _cells[GetCellKey(x, LOCKED_ROW)] = std::move(cell);
    }
    // Needed even though the flag setter marks changes, because that setter does nothing when the
    // flag was already true.
    OnChanged();
}

void BoardPrefs::Clear() {
    _cells.clear();
    _isBottomRowUnlocked = false;
}

void BoardPrefs::OnDeserialized() {
    PrefData::OnDeserialized();
    // A null entry would make GetCell return null; once it is erased, the position falls back to
    // the starting board.
    std::erase_if(_cells, [](const auto& entry) { return !entry.second; });
}

const eng::NrbfClass<BoardPrefs>& BoardPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<BoardPrefs>(KEY, GAME_LIBRARY)
                              .Field("_cells", &BoardPrefs::_cells)
                              .Field("isBottomRowUnlocked", &BoardPrefs::_isBottomRowUnlocked);
    return c;
}
