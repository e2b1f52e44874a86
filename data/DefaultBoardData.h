#pragma once
/// The starting board: 63 cells, the cell of column x (0 to 6) and row y (0 to 8) at index x + 7 * y. The
/// board record copies a cell from it for every position it has no saved cell for.
#include <memory>
#include <vector>

#include "data/CellData.h"
#include "data/CsvValue.h"

class ItemDataSO;

class DefaultBoardData {
public:
    static constexpr int WIDTH = 7;
    static constexpr int HEIGHT = 9;
    static constexpr int CELL_COUNT = WIDTH * HEIGHT;

    std::vector<std::shared_ptr<CellData>> cells;

    /// The stored cell, with its item's generator and bubble data cleared in the stored asset itself (the
    /// caller copies it before use); a new empty cell for an index outside the array.
    std::shared_ptr<CellData> GetCellData(int x, int y);

    /// Keeps the array whole: 63 cells, none missing (missing ones become new empty cells).
    void Repair();

    /// From the rows of default_board.csv (x, y, locked, required_level, item "group_value" or empty, state
    /// Normal/Box/Frozen), taking each item's type from the item table. Rows that name no cell or an unknown
    /// item are logged; positions without a row stay empty cells.
    static std::shared_ptr<DefaultBoardData> Build(const std::vector<CsvRowMap>& rows);
    static std::shared_ptr<DefaultBoardData> Build(const std::vector<CsvRowMap>& rows,
                                                   const ItemDataSO* items);
};
