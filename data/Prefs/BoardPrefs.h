#pragma once
/// The save record of the main board: the saved cells by position and the bottom-row flag.
#include <map>
#include <memory>
#include <string>

#include "data/CellData.h"
#include "data/ItemData.h"
#include "data/Prefs/PrefData.h"
#include "engine/serial/NrbfClass.h"

class DefaultBoardData;

/// A position without a saved cell answers with a deep copy of the starting board's cell there, so nothing
/// reaches the starting board. Once stored, a cell object is shared with the board model: its changes are the
/// record's, marked by SetCell.
class BoardPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "BoardPrefs";
    static constexpr int BOARD_WIDTH = 7;
    static constexpr int BOARD_HEIGHT = 9;
    static constexpr int LOCKED_ROW = 0;
    static constexpr const char* DEFAULT_BOARD_PATH = "DefaultBoardData";

    using CellMap = std::map<std::string, std::shared_ptr<CellData>>;

    BoardPrefs();

    const CellMap& Cells() const { return _cells; }
    /// Stores a different map and marks the record dirty.
    void SetCells(CellMap cells);
    bool IsBottomRowUnlocked() const { return _isBottomRowUnlocked; }
    /// A different value is stored and marks the record dirty.
    void SetIsBottomRowUnlocked(bool unlocked);

    /// "x_y", column first.
    static std::string GetCellKey(int x, int y);
    /// The stored cell, else a deep copy of the starting board's cell (not stored; null when there is none).
    std::shared_ptr<CellData> GetCell(int x, int y);
    /// Stores this cell object; marks the record dirty.
    void SetCell(int x, int y, std::shared_ptr<CellData> cell);
    /// The stored cell (or a copy of the starting one) gets this item object (null empties it) and is stored;
    /// marks the record dirty.
    void SetCell(int x, int y, std::shared_ptr<ItemData> item);
    /// The starting board's own cell (not a copy); null when the starting board cannot be loaded.
    std::shared_ptr<CellData> GetDefaultCell(int x, int y);

    /// Over all 63 positions: cells whose lock is absent or open.
    int GetUnlockedCellCount();
    /// Over all 63 positions: cells holding an item.
    int GetItemCount();
    /// Sets the flag and opens the lock of every cell of the bottom row.
    void UnlockBottomRow();
    bool IsBottomRowLocked() const { return !_isBottomRowUnlocked; }

    /// No saved cells; the flag false.
    void Clear() override;

    /// A new cell with new nested records and equal values (null gives null).
    static std::shared_ptr<CellData> DeepCopy(const std::shared_ptr<CellData>& cell);

    static const eng::NrbfClass<BoardPrefs>& NrbfDescribe();

protected:
    /// Entries a file left null are dropped, so every stored entry is an object.
    void OnDeserialized() override;

private:
    CellMap _cells;
    bool _isBottomRowUnlocked = false;
    std::shared_ptr<DefaultBoardData> _defaultBoardData;
};
