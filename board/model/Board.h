#pragma once
/// The merge board model: 7 by 9 cells built from the board record, free-cell searches, the placing of new
/// items with their flight, and unlocking by level.
#include <map>
#include <memory>
#include <vector>

#include "board/model/Cell.h"
#include "data/ItemData.h"
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "frame/types/IntPair.h"

class BoardObject;
class BoardPrefs;
class Item;

class Board {
public:
    static constexpr int WIDTH = 7;
    static constexpr int HEIGHT = 9;
    /// Rings searched around a centre: radius 9 reaches every cell from any centre.
    static constexpr int MAX_RADIUS = 9;
    static constexpr float SPAWN_DURATION = 0.4f;

    static constexpr eng::Vec2 CellSize{1, 1};
    /// Height of the spawn flight's arc per unit of distance.
    static constexpr float SpawnCurveHeight = 0.3f;
    static constexpr float SpawnScaleStart = 0.8f;
    static constexpr float SpawnScalePeak = 1.8f;

    /// Builds the 63 cells column by column from the board record.
    Board();
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    /// The cell at (x, y), or null off the grid.
    Cell* At(int x, int y) const;
    Cell* At(IntPair index) const { return At(index.x, index.y); }
    /// Every cell in build order (x outer, y inner).
    const std::vector<Cell*>& Cells() const { return _order; }
    BoardObject* Object() const { return _object; }

    /// The board view and every cell view with its item view.
    void GenerateObject();
    /// Opens every cell whose required level the player has reached.
    void UnlockCells();

    bool IsCellEmptyAndValid(IntPair index) const;
    /// The first free cell of the ring at Chebyshev distance radius, clockwise from straight above.
    Cell* FindEmptyCellAtRadius(IntPair centre, int radius) const;
    Cell* FindNearestEmptyCellInRadius(IntPair centre, int maxRadius) const;
    /// The centre when free, else the rings 1 to 9.
    Cell* FindAnyEmptyCellInBoard(IntPair centre) const;
    int GetEmptyCellCount() const;

    /// Places a new item on the centre or the nearest free cell: model, view, saved cell, OnItemSpawn. A full
    /// board shows "game_msg_full" and reports false.
    bool TrySpawnItem(IntPair centre, std::shared_ptr<ItemData> itemData, std::shared_ptr<Item>& item,
                      Cell*& cell);
    bool TrySpawnItem(IntPair centre, std::shared_ptr<ItemData> itemData);
    /// The 0.4 s arc flight of a new item from start to its cell; callers do not await it.
    eng::Task<> PlaySpawnAnimationAsync(std::shared_ptr<Item> item, Cell* targetCell, eng::Vec3 start);

    /// Height of the flight above the straight line and the item's scale at progress p (0 to 1).
    struct FlightPoint {
        float y;
        float scale;
    };
    static FlightPoint SpawnFlightAt(float startY, float deltaY, float arc, float p);

    int MergeCount = 0;

private:
    /// Shared so that what outlives a press or a drag (the drag's start cell) can hold a cell weakly.
    std::map<IntPair, std::shared_ptr<Cell>> _cells;
    std::vector<Cell*> _order;
    BoardPrefs* _boardPrefs = nullptr;
    BoardObject* _object = nullptr;
};
