/*
 * Builds the board model first and its views in a separate step that needs the model.
 */
#include "board/model/BoardManager.h"

void BoardManager::Clear() {
    ContentManager::Clear();
    _board.reset();
}

void BoardManager::GenerateBoard() {
    // Frees the old board first; the assignment alone would build the new one beside it.
    _board.reset();
    _board = std::make_unique<Board>();
}

void BoardManager::GenerateBoardObject() {
    if (_board) _board->GenerateObject();
}
