#pragma once
/// Lays children out in fixed-size cells, row by row from the top-left, with a fixed column count or as many
/// columns as fit.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint : uint8_t { Flexible, FixedColumnCount };

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size) { SetProperty(_cellSize, size); }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) { SetProperty(_spacing, spacing); }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint c) { SetProperty(_constraint, c); }
    /// Columns when the constraint is FixedColumnCount (at least 1).
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count) { SetProperty(_constraintCount, count < 1 ? 1 : count); }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    int ColumnsThatFit() const;

    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

} // namespace eng
