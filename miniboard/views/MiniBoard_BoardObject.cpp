/*
 * Lays the grid out in a popup area and maps between cell indexes and positions. SetPosition comes
 * after Set, as it reads the board's width and height, and before GetCellWorldPosition, which uses
 * the corner and cell size stored there. The reverse lookup does not use those numbers: it
 * measures the cell views where they stand in the world.
 */
#include "miniboard/views/MiniBoard_BoardObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/views/MiniBoard_CellObject.h"

void MiniBoard_BoardObject::Set(MiniBoard_Board* board) {
    Initialize();
    // Held weakly, so the view does not keep the board alive and Board() gives null once it is
    // gone.
    _board = board ? board->weak_from_this() : std::weak_ptr<MiniBoard_Board>();
}

void MiniBoard_BoardObject::SetPosition(eng::RectTransform* areaRect) {
    Initialize();
    _areaRect = areaRect;
    const MiniBoard_Board* board = Board();
    const float h = areaRect ? areaRect->GetRect().h : 0;
    const int width = board ? board->Width : 1;
    const int height = board ? board->Height : 1;
    // With h = 700 and 7 by 7 cells, the start corner is (-350, -700), a cell is 100 by 100, and
    // cell (0, 0) has its centre at (-300, -650).
    _startLocalPos = {-h / 2, -h, 0};
    _cellSize = {h / float(width), h / float(height)};
    GetTransform().SetLocalPosition({0, 0, 0});
}

eng::Vec3 MiniBoard_BoardObject::GetCellWorldPosition(int x, int y) const {
    return {_startLocalPos.x + (float(x) + 0.5f) * _cellSize.x,
            _startLocalPos.y + (float(y) + 0.5f) * _cellSize.y, _startLocalPos.z};
}

IntPair MiniBoard_BoardObject::GetNearestCellIndex(eng::Vec3 world) const {
    constexpr IntPair NONE{-1, -1};
    const MiniBoard_Board* board = Board();
    if (!board) return NONE;
    const MiniBoard_Cell* first = board->At(0, 0);
    const MiniBoard_Cell* last = board->At(board->Width - 1, board->Height - 1);
    const MiniBoard_CellObject* firstView = first ? first->Object() : nullptr;
    const MiniBoard_CellObject* lastView = last ? last->Object() : nullptr;
    if (!firstView || !lastView) return NONE;
    const eng::Vec3 low = firstView->GetTransform().Position();
    const eng::Vec3 high = lastView->GetTransform().Position();
    // Half a pitch reaches from an outer centre to that cell's edge: centres from 0 to 600 over 7
    // columns give 50, so x passes from -50 to 650. The size check avoids a division by zero on a
    // single column.
    const float halfX = board->Width > 1 ? (high.x - low.x) / float(board->Width - 1) / 2 : 0;
    const float halfY = board->Height > 1 ? (high.y - low.y) / float(board->Height - 1) / 2 : 0;
    if (world.x < low.x - halfX || world.x > high.x + halfX || world.y < low.y - halfY ||
        world.y > high.y + halfY)
        return NONE;
    IntPair best = NONE;
    float bestDistance = 0;
    for (const MiniBoard_Cell* cell : board->Cells()) {
        const MiniBoard_CellObject* view = cell->Object();
        if (!view) continue;
        const eng::Vec3 p = view->GetTransform().Position();
        const float distance = std::hypot(world.x - p.x, world.y - p.y);
        // The NONE test lets the first view in; bestDistance starts at 0, and no distance is
        // smaller than that.
        if (best == NONE || distance < bestDistance) {
            best = cell->Index();
            bestDistance = distance;
        }
    }
    return best;
}
