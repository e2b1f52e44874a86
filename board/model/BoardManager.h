#pragma once
/// Owns the merge board of the board scene.
#include <memory>

#include "board/model/Board.h"
#include "frame/managers/ContentManager.h"

class BoardManager : public ContentManager {
public:
    bool Initialize() override { return ContentManager::Initialize(); }
    /// Drops the board model.
    void Clear() override;

    /// The current board model, or null.
    Board* GetBoard() const { return _board.get(); }
    /// A new board built from the board record.
    void GenerateBoard();
    /// The board view with every cell and item view.
    void GenerateBoardObject();

private:
    std::unique_ptr<Board> _board;
};
