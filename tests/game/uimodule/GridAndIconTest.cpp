// The adaptive grid's columns, cells, child scales and size, and the icon and room fitting.
#include "engine/ui/GridLayoutGroup.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/layout/AdaptiveGridLayout.h"
#include "uimodule/layout/Extensions.h"
#include "uimodule/layout/IconResizer.h"

using namespace uimtest;
using uimodule::AdaptiveGridLayout;

namespace {

// The tests build grids on a canvas while the platform reports a chosen screen width, then read
// what the adaptive layout wrote to the layout group, the child scales and the grid's own rect. A
// grid stays inactive until its components, cells and padding are in place, because activation
// runs the first layout and has to find them there. The screen size must therefore be set before
// the grid is built. The icon and room tests work on plain rects instead.
class GridAndIconTest : public UiModuleFixture {
protected:
    AdaptiveGridLayout* Grid(int children, eng::Vec2 padding = {10, 10}) {
        eng::RectTransform* rect = MakeRect("Grid", canvas, {100, 100});
        eng::GameObject* go = rect->GetGameObject();
        go->SetActive(false);
        go->AddComponent<eng::GridLayoutGroup>();
        for (int i = 0; i < children; ++i)
            MakeRect("Cell", go, {10, 10});
        auto* grid = go->AddComponent<AdaptiveGridLayout>();
        grid->padding = padding;
        go->SetActive(true);
        return grid;
    }
    static eng::Vec2 Size(AdaptiveGridLayout* g) {
        return g->GetComponent<eng::RectTransform>()->SizeDelta();
    }
};

} // namespace

TEST_F(GridAndIconTest, ColumnsCellsAndScaleFollowTheScreenWidth) {
    struct Case {
        int screen;
        int columns;
        float cell, scale, width;
    };
    // At 1080 one cell gets 1080 - 20 padding = 1060. At 2400 two cells of 1185 and the padding
    // leave 10 between the columns. At 700 the cell stops at 800 instead of 680, so the grid
    // becomes 820 wide, wider than the screen, and the child shrinks to 800/1040. Wider cells do
    // not enlarge the child: 1060/1040 still gives scale 1.
    const Case cases[] = {
        {1080, 1, 1060, 1, 1080},
        {2400, 2, 1185, 1, 2400},
        {700, 1, 800, 800 / 1040.0f, 820},
    };
    for (const Case& c : cases) {
        eng::Platform::SetScreenSize(c.screen, 1920);
        AdaptiveGridLayout* grid = Grid(1);
        auto* layout = grid->GetComponent<eng::GridLayoutGroup>();
        EXPECT_EQ(layout->ConstraintCount(), c.columns) << c.screen;
        EXPECT_FLOAT_EQ(layout->CellSize().x, c.cell) << c.screen;
        EXPECT_FLOAT_EQ(layout->CellSize().y, 750) << c.screen;
        EXPECT_NEAR(grid->GetGameObject()->Children()[0]->GetTransform().LocalScale().x, c.scale, 1e-4)
            << c.screen;
        EXPECT_FLOAT_EQ(Size(grid).x, c.width) << c.screen;
        // The old grid is gone before the next width is set, so each case measures a grid built
        // for its own screen.
        eng::GameObject::Destroy(grid->GetGameObject());
        h->Step();
    }
}

TEST_F(GridAndIconTest, TheHeightHoldsEveryRow) {
    eng::Platform::SetScreenSize(2400, 1920);
    AdaptiveGridLayout* grid = Grid(5);
    // Five cells in two columns need three rows, the last one half empty: 2250 + 100 + 20 = 2370.
    EXPECT_FLOAT_EQ(Size(grid).y, 750 * 3 + 50 * 2 + 20);
    AdaptiveGridLayout* empty = Grid(0);
    EXPECT_FLOAT_EQ(Size(empty).y, 100) << "without children the height is left";
}

TEST_F(GridAndIconTest, PaddingIsRoundedHalfToEvenInTheGridOnly) {
    eng::Platform::SetScreenSize(1080, 1920);
    AdaptiveGridLayout* low = Grid(1, {10.5f, 11.5f});
    // Both values are ties: 10.5 goes down to 10 and 11.5 up to 12. Rounding halves up would give
    // 11 for the first.
    EXPECT_EQ(low->GetComponent<eng::GridLayoutGroup>()->Padding(), (eng::RectOffset{10, 10, 12, 12}));
    EXPECT_FLOAT_EQ(Size(low).x, 1080) << "the arithmetic uses 10.5";
}

TEST_F(GridAndIconTest, AResizedGridLaysOutAgainWhileContinuousUpdateIsOn) {
    eng::Platform::SetScreenSize(1080, 1920);
    AdaptiveGridLayout* grid = Grid(3);
    auto* layout = grid->GetComponent<eng::GridLayoutGroup>();
    eng::Platform::SetScreenSize(2400, 1920);
    // The layout answers this resize at once and takes the width from the screen, so the 500
    // written here does not last.
    grid->GetComponent<eng::RectTransform>()->SetSizeDelta({500, 500});
    EXPECT_EQ(layout->ConstraintCount(), 2);
    EXPECT_FLOAT_EQ(Size(grid).x, 2400);

    grid->continuousUpdate = false;
    eng::Platform::SetScreenSize(1080, 1920);
    grid->GetComponent<eng::RectTransform>()->SetSizeDelta({500, 500});
    // A fresh layout at 1080 would give one column; the 2 shows that none ran.
    EXPECT_EQ(layout->ConstraintCount(), 2);
}

TEST_F(GridAndIconTest, IconsAndRoomsShrinkToFitAndNeverGrow) {
    struct Case {
        eng::Vec2 size;
        float max;
        eng::Vec2 expected;
    };
    // The longer side is brought down to the limit and the other keeps the proportion: 300 x 150
    // is scaled by 100/300 to 100 x 50.
    const Case icons[] = {
        {{300, 150}, 100, {100, 50}}, {{80, 60}, 100, {80, 60}}, {{150, 150}, 100, {100, 100}}};
    for (const Case& c : icons) {
        eng::RectTransform* rect = MakeRect("Icon", canvas, c.size);
        uimodule::Extensions::ResizeIcon(*rect, c.max);
        EXPECT_EQ(rect->SizeDelta(), c.expected);
    }
    eng::RectTransform* room = MakeRect("Room", canvas, {40, 40});
    uimodule::Extensions::ResizeRoom(*room, {500, 1000});
    // The result follows from the size passed in, scaled by 250/1000, and not from the rect's own
    // 40 x 40.
    EXPECT_EQ(room->SizeDelta(), (eng::Vec2{125, 250}));
    uimodule::Extensions::ResizeRoom(*room, {200, 100});
    // The smaller size is not written to the rect, which keeps what the previous call gave it.
    EXPECT_EQ(room->SizeDelta(), (eng::Vec2{125, 250}));
}

TEST_F(GridAndIconTest, AnIconResizerWithoutAnImageDoesNothing) {
    eng::RectTransform* rect = MakeRect("Icon", canvas, {300, 300});
    auto* resizer = rect->GetGameObject()->AddComponent<uimodule::IconResizer>();
    resizer->ResizeIcon();
    h->Step();
    EXPECT_EQ(rect->SizeDelta(), (eng::Vec2{300, 300}));
}
