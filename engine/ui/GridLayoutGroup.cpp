/*
 * Sizes and places children in a grid of equal cells. CalculateLayoutInput reports the width for
 * axis 0 and the height for axis 1, and SetLayout then positions the cells. In flexible mode the
 * column count comes from the group's current width, so the width has to be settled before the
 * vertical steps run.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiGeometry.h"

namespace eng {

// N columns have N - 1 gaps, so one spacing is added before dividing: width 320, no padding, cells
// of 100 and spacing 10 give 330 / 110 = 3. The small extra term keeps rounding from losing an
// exact fit.
int GridLayoutGroup::ColumnsThatFit() const {
    float width = Size(0);
    return std::max(1, int(std::floor((width - float(Padding().Horizontal()) + _spacing.x + 0.001f) /
                                      (_cellSize.x + _spacing.x))));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    LayoutGroup::CalculateLayoutInput(axis);
    int count = int(_rectChildren.size());
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (_constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = _constraintCount;
        } else {
            minColumns = 1;
            // Aims for a roughly square grid: 10 children prefer 4 columns.
            preferredColumns = int(std::ceil(std::sqrt(float(count))));
        }
        float padding = float(Padding().Horizontal());
        // Each column is counted with a gap, so the one after the last is taken off.
        SetLayoutInputForAxis(padding + (_cellSize.x + _spacing.x) * float(minColumns) - _spacing.x,
                              padding + (_cellSize.x + _spacing.x) * float(preferredColumns) - _spacing.x, -1,
                              0);
        return;
    }
    int columns = _constraint == Constraint::FixedColumnCount ? _constraintCount : ColumnsThatFit();
    int rows = int(std::ceil(float(count) / float(columns)));
    float space = float(Padding().Vertical()) + (_cellSize.y + _spacing.y) * float(rows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed in the vertical pass, once the group's width is final.
    if (axis == 0) return;
    int count = int(_rectChildren.size());
    // Also keeps the clamp below from getting an upper bound under 1.
    if (count == 0) return;
    int columns = _constraint == Constraint::FixedColumnCount ? _constraintCount : ColumnsThatFit();
    // Alignment counts just the columns in use: 2 children in a 5-column grid are placed as a
    // block 2 cells wide.
    int actualColumns = std::clamp(columns, 1, count);
    int actualRows = std::max(1, int(std::ceil(float(count) / float(columns))));
    Vec2 required{float(actualColumns) * _cellSize.x + float(actualColumns - 1) * _spacing.x,
                  float(actualRows) * _cellSize.y + float(actualRows - 1) * _spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
        int column = i % columns;
        int row = i / columns;
        SetChildAlongAxis(_rectChildren[size_t(i)], 0, start.x + (_cellSize.x + _spacing.x) * float(column),
                          _cellSize.x);
        SetChildAlongAxis(_rectChildren[size_t(i)], 1, start.y + (_cellSize.y + _spacing.y) * float(row),
                          _cellSize.y);
    }
}

} // namespace eng
