/*
 * Checks where layout groups, grids and size fitters put their children and how large they become.
 * Each test builds a small tree, runs layout by a step or a forced rebuild, and compares
 * rectangles measured from the parent's bottom-left corner. Expected numbers follow from padding,
 * spacing and preferred sizes, with y growing upward, so the first row of a group has the largest
 * y. Changes to a tree show only after the next layout run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

/// The child's rectangle relative to its parent's bottom-left corner.
Rect InParent(GameObject* child) {
    // Corner 0 is the bottom left and corner 2 the top right. These are world corners, so an
    // object's scale is part of the result.
    auto c = child->GetComponent<RectTransform>()->GetWorldCorners();
    auto p = child->Parent()->GetComponent<RectTransform>()->GetWorldCorners();
    return {c[0].x - p[0].x, c[0].y - p[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The tolerance of 0.01 covers expected values written as rounded thirds, such as 176.667.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.w, expected.w, 1e-2f);
    EXPECT_NEAR(actual.h, expected.h, 1e-2f);
}

class LayoutTest : public UiFixture {
protected:
    // The size delta is the size before layout and differs from the preferred size on purpose: a
    // result of 60 x 20 shows that the group left the child's size alone. Names count up from
    // Item0 by the number of children already there.
    GameObject* Child(GameObject* parent, float preferredW, float preferredH, Vec2 sizeDelta = {60, 20}) {
        GameObject* go = MakeRect("Item" + std::to_string(parent->Children().size()), parent,
                                  {0, 0, sizeDelta.x, sizeDelta.y});
        auto* e = go->AddComponent<LayoutElement>();
        e->SetPreferredWidth(preferredW);
        e->SetPreferredHeight(preferredH);
        return go;
    }
    // The parent keeps ownership; the pointers are of no use once the canvas is destroyed.
    std::vector<GameObject*> Children(GameObject* parent) {
        std::vector<GameObject*> out;
        for (const auto& c : parent->Children())
            out.push_back(c.get());
        return out;
    }
};

} // namespace

TEST_F(LayoutTest, HorizontalGroupPaddingSpacingAlignmentAndSizeControl) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlW, controlH, expandW, expandH;
        std::vector<Rect> expected;
    };
    // The row is 500 x 100, and after padding 470 x 80 remains. The preferred widths and two gaps
    // make 240, leaving 230 over. Centring shifts by half of that: x = 10 + 115 = 125. Expanding
    // gives each child a third, 76.667, so the first is 176.667 wide. Upper alignment puts a child
    // of height 30 at y = 100 - 5 - 30 = 65. With sizes kept, the run is 190 wide and ends at 500
    // - 20 = 480, so it starts at 290.
    const Case cases[] = {
        {"upper left, sized",
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         {{10, 65, 100, 30}, {115, 65, 50, 30}, {170, 65, 80, 30}}},
        {"middle centre",
         TextAnchor::MiddleCenter,
         true,
         true,
         false,
         false,
         {{125, 40, 100, 30}, {230, 40, 50, 30}, {285, 40, 80, 30}}},
        {"expand width",
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         false,
         {{10, 65, 176.667f, 30}, {191.667f, 65, 126.667f, 30}, {323.333f, 65, 156.667f, 30}}},
        {"expand height",
         TextAnchor::LowerLeft,
         true,
         true,
         false,
         true,
         {{10, 15, 100, 80}, {115, 15, 50, 80}, {170, 15, 80, 80}}},
        {"sizes kept, upper right",
         TextAnchor::UpperRight,
         false,
         false,
         false,
         false,
         {{290, 75, 60, 20}, {355, 75, 60, 20}, {420, 75, 60, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* row = MakeRect("Row", canvas, {0, 0, 500, 100});
        auto* group = row->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom. Four different values make a swapped side show up
        // in the results.
        group->SetPadding({10, 20, 5, 15});
        group->SetSpacing(5);
        group->SetChildAlignment(c.alignment);
        group->SetChildControlWidth(c.controlW);
        group->SetChildControlHeight(c.controlH);
        group->SetChildForceExpandWidth(c.expandW);
        group->SetChildForceExpandHeight(c.expandH);
        Child(row, 100, 30);
        Child(row, 50, 30);
        Child(row, 80, 30);
        Step();
        auto kids = Children(row);
        for (size_t i = 0; i < kids.size(); ++i)
            ExpectRect(InParent(kids[i]), c.expected[i]);
        // Destroyed at once, so the next case starts without this case's canvas.
        GameObject::DestroyImmediate(canvas);
    }
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTop) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* column = MakeRect("Column", canvas, {0, 0, 200, 400});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(10);
    group->SetChildAlignment(TextAnchor::UpperCenter);
    // Only the height is held back. The width still expands, so the children fill 200 - 20 = 180
    // although they prefer 40.
    group->SetChildForceExpandHeight(false);
    GameObject* a = Child(column, 40, 50);
    GameObject* b = Child(column, 40, 100);
    Step();
    // Counted down from the top: 400 - 10 - 50 = 340, then 340 - 10 - 100 = 230.
    ExpectRect(InParent(a), {10, 340, 180, 50});
    ExpectRect(InParent(b), {10, 230, 180, 100});
    // Axis 1 is the height: 50 + 100, a gap of 10 and 20 of padding. Axis 0 is the width: the
    // widest child, 40, plus 20.
    EXPECT_FLOAT_EQ(group->PreferredSize(1), 180);
    EXPECT_FLOAT_EQ(group->PreferredSize(0), 60);
}

TEST_F(LayoutTest, GridFixedColumnsWithAlignmentAndFitter) {
    struct Case {
        TextAnchor alignment;
        Rect fifth;
    };
    // Cell index 4 is in the second column and second row. From the upper left, x = 5 + 110 = 115
    // and y = 300 - 5 - 55 - 50 = 190. The cells take 320 x 160 of the 390 x 290 inside the
    // padding, so centring moves them right by 35 and down by 65, to (150, 125).
    const Case cases[] = {{TextAnchor::UpperLeft, {115, 190, 100, 50}},
                          {TextAnchor::MiddleCenter, {150, 125, 100, 50}}};
    for (const Case& c : cases) {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* grid = MakeRect("Grid", canvas, {0, 0, 400, 300});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        g->SetConstraintCount(3);
        g->SetCellSize({100, 50});
        g->SetSpacing({10, 5});
        g->SetPadding({5, 5, 5, 5});
        g->SetChildAlignment(c.alignment);
        for (int i = 0; i < 7; ++i)
            MakeRect("Cell", grid, {0, 0, 10, 10});
        Step();
        auto kids = Children(grid);
        ExpectRect(InParent(kids[4]), c.fifth);
        // Seven cells in three columns need three rows: 3 x 100 + 2 x 10 + 10 wide and 3 x 50 + 2
        // x 5 + 10 high.
        EXPECT_FLOAT_EQ(g->PreferredSize(0), 330);
        EXPECT_FLOAT_EQ(g->PreferredSize(1), 170);
        GameObject::DestroyImmediate(canvas);
    }
    // A fitter sizes the grid to its content.
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* grid = MakeRect("Grid", canvas, {0, 0, 400, 300});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(3);
    g->SetCellSize({100, 50});
    for (int i = 0; i < 7; ++i)
        MakeRect("Cell", grid, {0, 0, 10, 10});
    auto* fitter = grid->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    // No spacing or padding is set here, so three columns by three rows of 100 x 50 cells give the
    // size exactly, and the grid shrinks from 400 x 300.
    EXPECT_EQ(grid->GetComponent<RectTransform>()->Size(), (Vec2{300, 150}));
}

TEST_F(LayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* grid = MakeRect("Grid", canvas, {0, 0, 400, 300});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 0});
    for (int i = 0; i < 5; ++i)
        MakeRect("Cell", grid, {0, 0, 10, 10});
    Step();
    auto kids = Children(grid);
    // Three columns take 320 of the 400, while a fourth would need 430. So the third cell ends the
    // first row and the fourth wraps to x 0, one row lower.
    ExpectRect(InParent(kids[2]), {220, 250, 100, 50});
    ExpectRect(InParent(kids[3]), {0, 200, 100, 50});
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAVerticalListFromItsChildren) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* list = MakeRect("List", canvas, {0, 0, 300, 10});
    auto* rt = list->GetComponent<RectTransform>();
    // With the pivot on the top edge, a change of height moves the bottom edge and the top stays
    // in place.
    rt->SetPivot({0, 1});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 4, 6});
    group->SetSpacing(2);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i)
        Child(list, 10, 25);
    Step();
    EXPECT_FLOAT_EQ(rt->Size().y, 4 + 6 + 4 * 25 + 3 * 2);
    // Another child: the list grows at the next layout phase, not before.
    Child(list, 10, 25);
    EXPECT_FLOAT_EQ(rt->Size().y, 116);
    Step();
    // The fifth child adds its 25 and one more gap of 2 to the 116.
    EXPECT_FLOAT_EQ(rt->Size().y, 143);
    // Inactive and ignored children do not count.
    list->Children()[0]->SetActive(false);
    list->Children()[1]->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Step();
    // Three of the five children still count, and so do only the two gaps between them.
    EXPECT_FLOAT_EQ(rt->Size().y, 4 + 6 + 3 * 25 + 2 * 2);
}

TEST_F(LayoutTest, DisabledGroupLeavesChildrenWhereTheyAre) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* row = MakeRect("Row", canvas, {0, 0, 500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    GameObject* a = Child(row, 100, 30);
    GameObject* b = Child(row, 50, 30);
    Step();
    Rect before = InParent(b);
    // No padding or spacing is set, so the second child starts where the first one's preferred
    // width of 100 ends.
    EXPECT_NEAR(before.x, 100, 1e-3f);
    group->SetEnabled(false);
    // Changed while the group is off: the step must leave the children alone, and enabling the
    // group again must pick the new width up.
    a->GetComponent<LayoutElement>()->SetPreferredWidth(200);
    Step();
    ExpectRect(InParent(b), before);
    group->SetEnabled(true);
    Step();
    EXPECT_NEAR(InParent(b).x, 200, 1e-3f);
}

TEST_F(LayoutTest, ForceRebuildAppliesNowAndScaleIsIgnored) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* row = MakeRect("Row", canvas, {0, 0, 500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    GameObject* a = Child(row, 100, 30);
    GameObject* b = Child(row, 50, 30);
    // The doubled scale must not enter the layout: the second child stays at 100 and is not pushed
    // to 200.
    a->GetTransform().SetLocalScale({2, 2, 1});
    LayoutRebuilder::ForceRebuild(row->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->AnchoredPosition().x, 100);
    // Size is read directly, because world corners would include the scale.
    EXPECT_FLOAT_EQ(a->GetComponent<RectTransform>()->Size().x, 100);

    a->GetComponent<LayoutElement>()->SetPreferredWidth(150);
    // Applies the pending layout change at once, without a step.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->AnchoredPosition().x, 150);
}

TEST_F(LayoutTest, NestedGroupsResolveInnerSizesFirst) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* column = MakeRect("Column", canvas, {0, 0, 400, 400});
    auto* outer = column->AddComponent<VerticalLayoutGroup>();
    outer->SetChildForceExpandHeight(false);
    outer->SetChildForceExpandWidth(false);
    GameObject* row = MakeRect("Row", column, {0, 0, 10, 10});
    auto* inner = row->AddComponent<HorizontalLayoutGroup>();
    inner->SetSpacing(10);
    inner->SetChildForceExpandWidth(false);
    inner->SetChildForceExpandHeight(false);
    Child(row, 70, 40);
    Child(row, 30, 60);
    Step();
    // The inner row prefers 70 + 10 + 30 by the taller child's 60. The column gives it that size
    // in the same layout run, in place of its starting 10 x 10.
    EXPECT_EQ(row->GetComponent<RectTransform>()->Size(), (Vec2{110, 60}));
    ExpectRect(InParent(row), {0, 340, 110, 60});
}

TEST_F(LayoutTest, AGroupPlacesFittedChildrenBySizesFittedInTheSameRebuild) {
    // A row that leaves its children's sizes alone, holding groups that fit themselves to their own cells:
    // one rebuild sizes the inner groups before the row places them, whichever was marked first.
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* row = MakeRect("Rewards", canvas, {0, 0, 700, 190});
    auto* outer = row->AddComponent<HorizontalLayoutGroup>();
    outer->SetSpacing(24);
    outer->SetChildAlignment(TextAnchor::MiddleCenter);
    outer->SetChildControlWidth(false);
    outer->SetChildControlHeight(false);
    outer->SetChildForceExpandWidth(false);
    outer->SetChildForceExpandHeight(false);
    std::vector<GameObject*> groups;
    // Different cell counts give different fitted widths: two cells make 2 x 170 + 8 = 348 and one
    // makes 170. Both groups start at 170, so placing them by their old sizes would give other
    // positions.
    for (int cells : {2, 1}) {
        GameObject* group = MakeRect("Group", row, {0, 0, 170, 190});
        auto* inner = group->AddComponent<HorizontalLayoutGroup>();
        inner->SetSpacing(8);
        inner->SetChildControlWidth(false);
        inner->SetChildControlHeight(false);
        inner->SetChildForceExpandWidth(false);
        inner->SetChildForceExpandHeight(false);
        group->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < cells; ++i)
            MakeRect("Cell", group, {0, 0, 170, 190});
        groups.push_back(group);
    }
    // Both ways of running layout must give the same result. The sizes are put back at the end of
    // each pass, since the second pass would otherwise start from widths that are already right
    // and prove nothing.
    for (bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "forced rebuild" : "layout phase");
        if (forced)
            LayoutRebuilder::ForceRebuild(row->GetComponent<RectTransform>());
        else
            Step();
        const Rect first = InParent(groups[0]), second = InParent(groups[1]);
        EXPECT_NEAR(first.w, 348, 1e-2f);
        EXPECT_NEAR(second.w, 170, 1e-2f);
        // Centred as one run of 348 + 24 + 170 in the row's 700.
        EXPECT_NEAR(first.x, (700 - 542) / 2.0f, 1e-2f);
        // 79 + 348 + 24 = 451.
        EXPECT_NEAR(second.x, first.XMax() + 24, 1e-2f);
        // The next card's cells start from the template's size again.
        groups[0]->GetComponent<RectTransform>()->SetSizeDelta({170, 190});
        groups[1]->GetComponent<RectTransform>()->SetSizeDelta({170, 190});
    }
}
