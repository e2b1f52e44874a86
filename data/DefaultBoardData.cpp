/*
 * Builds the starting board from table rows and hands out its cells. Build fills the board with
 * empty cells through Repair, then replaces one cell for each accepted row, so the result has no
 * gaps. A rejected row is skipped without stopping the build.
 */
#include "data/DefaultBoardData.h"

#include "data/ConvertValue.h"
#include "data/CsvRowReader.h"
#include "data/ItemDataSO.h"
#include "data/LoadTable.h"
#include "engine/base/Log.h"

std::shared_ptr<CellData> DefaultBoardData::GetCellData(int x, int y) {
    // Computed in 64 bits so that extreme coordinates cannot overflow: (3, 2) gives 3 + 7 * 2 =
    // 17.
    const long long index = static_cast<long long>(x) + static_cast<long long>(WIDTH) * y;
    if (index < 0 || index >= static_cast<long long>(cells.size())) return std::make_shared<CellData>();
    const std::shared_ptr<CellData>& cell = cells[static_cast<std::size_t>(index)];
    if (cell && cell->itemData) {
        cell->itemData->originItemData = nullptr;
        cell->itemData->bubbleData = nullptr;
    }
    return cell;
}

void DefaultBoardData::Repair() {
    // A wrong size discards the whole array, even the cells that were present. With the right size
    // only null entries are filled, each with its own object.
    if (cells.size() != CELL_COUNT) cells.assign(CELL_COUNT, nullptr);
    for (auto& cell : cells)
        if (!cell) cell = std::make_shared<CellData>();
}

std::shared_ptr<DefaultBoardData> DefaultBoardData::Build(const std::vector<CsvRowMap>& rows) {
    const std::shared_ptr<ItemDataSO> items = LoadTable<ItemDataSO>("DataSO/merge_item");
    // The table needs to live only for this call, since the board copies the item type and keeps
    // no pointer to it.
    return Build(rows, items.get());
}

std::shared_ptr<DefaultBoardData> DefaultBoardData::Build(const std::vector<CsvRowMap>& rows,
                                                          const ItemDataSO* items) {
    auto board = std::make_shared<DefaultBoardData>();
    board->Repair();
    std::vector<bool> seen(CELL_COUNT, false);
    for (const CsvRowMap& data : rows) {
        CsvRowReader row(data, "DefaultBoardData");
        const int x = ConvertValue::ToInt(row["x"]);
        const int y = ConvertValue::ToInt(row["y"]);
        const std::string locked = row.Text("locked");
        const int requiredLevel = ConvertValue::ToInt(row["required_level"]);
        const std::string item = row.Text("item");
        const auto state = ConvertValue::ToEnum(row.Get("state", "Normal"), ItemState::Normal);
        if (!row.Complete()) continue;
        // Both coordinates are tested, because (7, 0) would give index 7, which belongs to (0, 1).
        if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) {
            eng::Log::ErrorF("[DefaultBoardData] no cell ({}, {})", x, y);
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(x + WIDTH * y);
        if (seen[index])
            eng::Log::ErrorF("[DefaultBoardData] cell ({}, {}) is given twice; the later row wins", x, y);
        seen[index] = true;

        auto cell = std::make_shared<CellData>();
        cell->unlockData = std::make_shared<CellUnlockData>();
        // Only these two spellings lock a cell; "True" or "1" leaves it open.
        cell->unlockData->isLocked = locked == "TRUE" || locked == "true";
        cell->unlockData->requiredLevel = requiredLevel;
        if (!item.empty()) {
            const IntPair identity = ConvertValue::ToIntPair(item);
            const BoardItemProperty* property = items ? items->GetProperty(identity) : nullptr;
            // The cell keeps its lock data but stays without an item. A null item table has the
            // same effect on each row that names one.
            if (!property) {
                eng::Log::ErrorF("[DefaultBoardData] cell ({}, {}) holds '{}', which the item table lacks", x,
                                 y, item);
            } else {
                cell->itemData = std::make_shared<ItemData>();
                cell->itemData->group = identity.x;
                cell->itemData->value = identity.y;
                cell->itemData->type = property->itemType;
                cell->itemData->state = state;
            }
        }
        board->cells[index] = std::move(cell);
    }
    return board;
}
