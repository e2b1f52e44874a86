#pragma once
/// The view of one board cell, placed at the cell's position under the board view; the parent of the
/// cell's item view.
#include "frame/Entity.h"

class Cell;

class CellObject : public Entity {
public:
    Cell* GetCell() const { return _cell; }
    /// Binds the cell and places the view at the cell's position under the board view.
    virtual void Set(Cell* cell);
    /// Redraws the lock badge and the checker square after the cell opened.
    virtual void UnlockCell() {}

protected:
    bool WantsUpdate() const override { return false; }

private:
    Cell* _cell = nullptr;
};
