#pragma once
/// The event board model: a fixed grid of cells built from the event's saved record, the two free-cell
/// searches, the placing of new items with their flight, and the board's content for analytics.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ItemData.h"
#include "data/MiniBoardEventType.h"
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "frame/types/IntPair.h"
#include "miniboard/model/MiniBoard_Cell.h"

class MiniBoard_BoardObject;
class MiniBoard_Item;

/// Owned by the board popup through a shared pointer, so that items, views and routines can hold it weakly.
/// Every cell change is written at once into the saved event record. Main thread only.
class MiniBoard_Board : public std::enable_shared_from_this<MiniBoard_Board> {
public:
    static constexpr float SPAWN_DURATION = 0.4f;
    static constexpr int FLIGHT_ORDER = 9;
    static constexpr int REST_ORDER = 1;
    static constexpr int TOAST_ORDER = 10;

    /// Builds every cell column by column (x outer, y inner) from the saved record of the type.
    MiniBoard_Board(int width, int height, MiniBoardEventType type);
    MiniBoard_Board(const MiniBoard_Board&) = delete;
    MiniBoard_Board& operator=(const MiniBoard_Board&) = delete;

    const int Width;
    const int Height;
    const MiniBoardEventType Type;
    /// The saved start date of the occurrence the board was built from; a board whose record was started
    /// anew since then is stale.
    const std::string& StartDate() const { return _startDate; }

    /// The cell at (x, y), or null off the grid.
    MiniBoard_Cell* At(int x, int y) const;
    MiniBoard_Cell* At(IntPair index) const { return At(index.x, index.y); }
    /// Every cell in build order (x outer, y inner).
    const std::vector<MiniBoard_Cell*>& Cells() const { return _order; }

    MiniBoard_BoardObject* Object() const;
    /// Attaches the board view (initialised once) and gives it this board.
    void SetObject(MiniBoard_BoardObject* view);
    /// A view for every cell and every item, in build order.
    void GenerateCells();
    /// Every cell and item view back to its pool; the model stays.
    void ReleaseObjects();

    /// The empty cell with the smallest y, then the smallest x; null on a full board.
    MiniBoard_Cell* FindFirstEmptyCell() const;
    /// The empty cell at the smallest Chebyshev distance from the centre (the centre included), ties to the
    /// smaller y, then the smaller x; null on a full board.
    MiniBoard_Cell* FindNearestEmptyCell(IntPair centre) const;

    /// Places a new item: the index (0, 0) takes the first empty cell, any other index the nearest empty
    /// cell to it. A full board shows "game_msg_full" with its sound; data of a kind the board has no model
    /// for is refused with an error. On success the item stands in its cell with its view, saved, and the
    /// spawn is counted as 2^(value - 1) level-1 items.
    bool TrySpawnItem(IntPair index, std::shared_ptr<ItemData> data, std::shared_ptr<MiniBoard_Item>& item,
                      MiniBoard_Cell*& cell);
    /// The 0.4 s arc flight of a new item's view from a world position into its cell; nobody awaits it. A
    /// press or a new placement of the item ends it early.
    eng::Task<> PlaySpawnAnimationAsync(std::shared_ptr<MiniBoard_Item> item, MiniBoard_Cell* targetCell,
                                        eng::Vec3 start);

    /// "group_value" of the item of every occupied cell, in build order.
    std::vector<std::string> GetItemsInBoard() const;

private:
    std::map<IntPair, std::shared_ptr<MiniBoard_Cell>> _cells;
    std::vector<MiniBoard_Cell*> _order;
    std::string _startDate;
    eng::WeakRef<MiniBoard_BoardObject> _object;
};
