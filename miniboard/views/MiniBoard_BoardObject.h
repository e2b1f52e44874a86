#pragma once
/// The event board's view inside the board popup: fits the grid into the popup's area and finds the cell
/// under a world point.
#include <memory>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "frame/assets/Entity.h"
#include "frame/types/IntPair.h"

namespace eng {
class RectTransform;
}
class MiniBoard_Board;

/// The popup's child "Board"; the parent of every cell view.
class MiniBoard_BoardObject : public Entity {
public:
    static constexpr std::string_view TYPE_NAME = "MiniBoard_BoardObject";

    MiniBoard_Board* Board() const { return _board.lock().get(); }
    void Set(MiniBoard_Board* board);
    /// A square of the area's height whose top edge is centred on the view's origin; the view stands at its
    /// parent's local origin.
    void SetPosition(eng::RectTransform* areaRect);
    /// Centre of cell (x, y) in the view's frame, at the start corner's depth.
    eng::Vec3 GetCellWorldPosition(int x, int y) const;
    eng::Vec2 GetCellSize() const { return _cellSize; }
    eng::Vec3 StartLocalPosition() const { return _startLocalPos; }
    /// The cell whose view is nearest to the point (x and y only), within half a pitch of the outer cells;
    /// ties go to the earlier cell of the column walk; (-1, -1) outside or without corner views.
    IntPair GetNearestCellIndex(eng::Vec3 world) const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::weak_ptr<MiniBoard_Board> _board;
    eng::Vec2 _cellSize{};
    eng::Vec3 _startLocalPos{};
    eng::WeakRef<eng::RectTransform> _areaRect;
};
