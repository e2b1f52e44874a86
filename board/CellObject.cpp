/*
 * Binds a view to its board cell: Set names the object after the cell's coordinates, parents it to
 * the board's view and then places it by local position.
 */
#include "board/CellObject.h"

#include <string>

#include "board/Board.h"
#include "board/BoardObject.h"
#include "board/Cell.h"
#include "engine/core/GameObject.h"

void CellObject::Set(Cell* cell) {
    Initialize();
    _cell = cell;
    // A null cell only clears the binding; the name, parent and position stay as they were.
    if (!cell) return;
    GetGameObject()->SetName("Cell" + std::to_string(cell->X()) + "_" + std::to_string(cell->Y()));
    BoardObject* board = cell->GetBoard() ? cell->GetBoard()->Object() : nullptr;
    GetTransform().SetParent(board ? &board->GetTransform() : nullptr, false);
    GetTransform().SetLocalPosition({cell->Position().x, cell->Position().y, 0});
}
