/*
 * Binds the board and pins its parentless view at WORLD_POSITION.
 */
#include "board/views/BoardObject.h"

#include "engine/core/GameObject.h"

void BoardObject::Set(Board* board) {
    Initialize();
    _board = board;
    GetTransform().SetParent(nullptr, true);
    GetTransform().SetPosition(WORLD_POSITION);
}
