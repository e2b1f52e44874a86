#pragma once
/// The root view of the merge board: the parent of every cell view, standing at (0, -1, 0).
#include "engine/base/Math.h"
#include "frame/assets/Entity.h"

class Board;

class BoardObject : public Entity {
public:
    static constexpr eng::Vec3 WORLD_POSITION{0, -1, 0};

    Board* GetBoard() const { return _board; }
    void Set(Board* board);

protected:
    bool WantsUpdate() const override { return false; }

private:
    Board* _board = nullptr;
};
