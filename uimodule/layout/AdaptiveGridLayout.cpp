/*
 * Computes columns, cell width, child scale and total size from the screen width and writes them
 * to the grid, its children and the rectangle. Awake finds both components and runs the first
 * layout; later ones come from size changes of the rectangle, while OnItemsChanged recomputes the
 * height alone. The _updating flag stops the size writes made here from starting the layout again.
 */
#include "uimodule/layout/AdaptiveGridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"

namespace uimodule {
namespace {

/// To the nearest whole number, halves to the even neighbour.
int RoundEven(float v) {
    return int(std::nearbyint(v));
}

} // namespace

void AdaptiveGridLayout::Awake() {
    _gridLayoutGroup = GetComponent<eng::GridLayoutGroup>();
    _layoutRect = GetComponent<eng::RectTransform>();
    eng::GridLayoutGroup* grid = _gridLayoutGroup.Get();
    if (!grid) {
        SetEnabled(false);
        return;
    }
    grid->SetSpacing(spacing);
    const int x = RoundEven(padding.x), y = RoundEven(padding.y);
    grid->SetPadding(eng::RectOffset{x, x, y, y});
    UpdateLayout();
}

void AdaptiveGridLayout::OnRectTransformDimensionsChange() {
    if (continuousUpdate && !_updating && IsActiveAndEnabled()) UpdateLayout();
}

void AdaptiveGridLayout::UpdateLayout() {
    eng::GridLayoutGroup* grid = _gridLayoutGroup.Get();
    if (!grid) return;
    _updating = true;
    const float width = float(eng::Platform::ScreenWidth());
    // A 1920 screen with the default settings gives 1900 / 810 = 2.3, so 2 columns; the minimum of
    // 1 also keeps the divisions by the column count valid.
    const int columns = std::max(1, int(std::floor((width - 2 * padding.x) / (minColumnWidth + spacing.x))));
    grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
    // On that screen each cell is (1900 - 10) / 2 = 945 wide, and children get scale 945 / 1040 =
    // 0.91.
    const float cellWidth =
        std::clamp((width - 2 * padding.x - spacing.x * float(columns - 1)) / float(columns), minColumnWidth,
                   maxColumnWidth);
    grid->SetCellSize({cellWidth, referenceSize.y});
    const float scale = std::clamp(cellWidth / referenceSize.x, minScale, maxScale);
    for (const auto& child : GetGameObject()->Children())
        child->GetTransform().SetLocalScale({scale, scale, 1});
    if (eng::RectTransform* rect = _layoutRect.Get()) {
        const float total = cellWidth * float(columns) + spacing.x * float(columns - 1) + 2 * padding.x;
        rect->SetSizeDelta({total, rect->SizeDelta().y});
    }
    UpdateContentHeight();
    _updating = false;
}

void AdaptiveGridLayout::UpdateContentHeight() {
    eng::GridLayoutGroup* grid = _gridLayoutGroup.Get();
    eng::RectTransform* rect = _layoutRect.Get();
    if (!grid || !rect || GetGameObject()->Children().empty()) return;
    // Within UpdateLayout the flag is already set and must stay set until that method ends, so
    // only an outer call clears it.
    const bool outer = !_updating;
    _updating = true;
    const int count = int(GetGameObject()->Children().size());
    // Rounds up: 5 children in 2 columns take 3 rows, by default 2250 + 100 + 20 = 2370 high.
    const int rows = (count + grid->ConstraintCount() - 1) / grid->ConstraintCount();
    const float height = grid->CellSize().y * float(rows) + spacing.y * float(rows - 1) + 2 * padding.y;
    rect->SetSizeDelta({rect->SizeDelta().x, height});
    if (outer) _updating = false;
}

} // namespace uimodule
