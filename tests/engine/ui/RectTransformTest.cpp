/*
 * Checks how anchors, pivot, offsets and size delta resolve into a rectangle, and how that
 * rectangle reaches the screen. The first two tests use a bare parent and child; later ones place
 * boxes on a canvas, in plain screen pixels, through a camera and under a scaler. GetRect is
 * relative to the element's own pivot, while screen positions count up from the bottom-left pixel.
 * UiSystem holds the screen size and camera source, so the camera and resize tests call Step to
 * let the canvas catch up.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

// The tolerance is absolute, so callers loosen it where a value has gone through a camera
// projection or a division by a scale factor.
void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The first five vectors are inputs; rect and localPosition are the expected results. rect starts
// at minus pivot times size, and localPosition is the child's pivot measured from the parent's
// pivot.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vec2 localPosition;
};

using RectTransformTest = UiFixture;

} // namespace

TEST_F(RectTransformTest, AnchorAndPivotCombinationsInA200x100Parent) {
    // Size is the anchor span times the parent size, plus sizeDelta. For "partial span" the width
    // is 0.5 * 200 + 10 = 110 and the height 0.5 * 100 + 0 = 50. Its anchor point lies at (-50,
    // -50) from the parent's centre, and adding the anchored position (5, 5) gives (-45, -45).
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {-25, -10, 50, 20}, {0, 0}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, {0, 0, 50, 20}, {-90, -45}},
        {"stretched with inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-90, -45, 180, 90},
         {0, 0}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 30}, {-30, -30, 30, 30}, {90, 40}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {-100, -40, 200, 40}, {0, 50}},
        {"partial span", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {5, 5}, {10, 0}, {0, 0, 110, 50}, {-45, -45}},
    };
    GameObject* parent = GameObject::Create("Parent");
    auto* prt = parent->AddComponent<RectTransform>();
    // The parent's pivot stays at its centre, so its edges lie at x = -100 and 100 and y = -50 and
    // 50. The expected local positions depend on that.
    prt->SetSizeDelta({200, 100});
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->GetRect(), c.rect);
        ExpectVec(go->GetTransform().LocalPosition().XY(), c.localPosition);
    }
}

TEST_F(RectTransformTest, OffsetsMoveEdgesAndParentResizeFollowsThrough) {
    GameObject* parent = GameObject::Create("Parent");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->SetSizeDelta({200, 100});
    GameObject* child = GameObject::Create("Child", parent);
    auto* rt = child->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    // Each offset is the distance of a corner from its own anchor, so a negative maximum pulls the
    // top-right corner inwards.
    rt->SetOffsetMin({10, 5});
    rt->SetOffsetMax({-30, -15});
    // Size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -15 - 5 = -20.
    ExpectVec(rt->SizeDelta(), {-40, -20});
    // The anchored position is offsetMin plus pivot times size delta: 10 + 0.5 * -40 = -10 and 5 +
    // 0.5 * -20 = -5.
    ExpectVec(rt->AnchoredPosition(), {-10, -5});
    ExpectRect(rt->GetRect(), {-80, -40, 160, 80});
    ExpectVec(rt->OffsetMin(), {10, 5});
    ExpectVec(rt->OffsetMax(), {-30, -15});

    // A stretched child follows its parent's size, and its Transform follows too.
    prt->SetSizeDelta({400, 100});
    // Only the width changes: 400 - 40 = 360, which puts the left edge at -180 from the centred
    // pivot. The insets stay fixed, so the local position does not move.
    ExpectRect(rt->GetRect(), {-180, -40, 360, 80});
    ExpectVec(child->GetTransform().LocalPosition().XY(), {-10, -5});
}

TEST_F(RectTransformTest, TransformMovesReadBackAsAnchoredPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeRect("Box", canvas, {100, 200, 300, 100});
    auto* rt = go->GetComponent<RectTransform>();
    // Overlay canvases live in screen pixels.
    ExpectVec(go->GetTransform().Position().XY(), {100, 200});
    // Writing the Transform must update the anchored position, or the next layout from anchors
    // would undo the move. The box is anchored at the canvas's bottom-left corner, so both values
    // are equal here.
    go->GetTransform().SetPosition({150, 260, 0});
    ExpectVec(rt->AnchoredPosition(), {150, 260});
    rt->SetAnchoredPosition({0, 0});
    ExpectVec(go->GetTransform().Position().XY(), {0, 0});
}

TEST_F(RectTransformTest, WorldCornersAndScreenPointsOnAnOverlayCanvas) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeRect("Box", canvas, {100, 200, 300, 100});
    auto* rt = go->GetComponent<RectTransform>();
    // Corners run clockwise from the bottom-left: bottom-left, top-left, top-right, bottom-right.
    auto corners = rt->GetWorldCorners();
    ExpectVec(corners[0].XY(), {100, 200});
    ExpectVec(corners[1].XY(), {100, 300});
    ExpectVec(corners[2].XY(), {400, 300});
    ExpectVec(corners[3].XY(), {400, 200});
    ExpectRect(rt->ScreenRect(), {100, 200, 300, 100});
    Vec2 local;
    ASSERT_TRUE(rt->ScreenToLocal({250, 250}, local));
    // The local point is measured from the pivot, here the box's bottom-left corner: 250 - 100 =
    // 150 and 250 - 200 = 50.
    ExpectVec(local, {150, 50});
    EXPECT_TRUE(rt->ContainsScreenPoint({399, 299}));
    EXPECT_FALSE(rt->ContainsScreenPoint({401, 250}));
}

TEST_F(RectTransformTest, CameraCanvasProjectsThroughItsCamera) {
    OrthoCamera camera;
    camera.position = {3, -2, -10};
    // Half the visible height in world units, so 1920 / (2 * 9.6) gives 100 pixels per unit.
    camera.orthographicSize = 9.6f;
    camera.viewportSize = {1080, 1920};
    UiSystem::SetMainCamera([&] { return &camera; });
    GameObject* canvasGo = MakeCanvas("Canvas");
    auto* canvas = canvasGo->GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(50);
    GameObject* go = MakeRect("Box", canvasGo, {100, 200, 300, 100});
    auto* rt = go->GetComponent<RectTransform>();

    // 100 pixels per unit: the box's corner sits 4.4 units left of and 7.6 below the camera, 50 in front.
    Vec3 world = go->GetTransform().Position();
    EXPECT_NEAR(world.x, 3 - 4.4f, 1e-3f);
    EXPECT_NEAR(world.y, -2 - 7.6f, 1e-3f);
    // The plane distance counts forward from the camera: -10 + 50 = 40.
    EXPECT_NEAR(world.z, 40, 1e-3f);
    ExpectRect(rt->ScreenRect(), {100, 200, 300, 100});
    Vec2 local;
    ASSERT_TRUE(rt->ScreenToLocal({250, 250}, local));
    ExpectVec(local, {150, 50}, 1e-2f);

    // The camera moves: the canvas follows at the next frame.
    camera.position.x += 1;
    // Without this frame the canvas plane would still sit where the camera was, one unit or 100
    // pixels away. Once it follows, the screen rect is the same as before the move.
    Step();
    ExpectRect(rt->ScreenRect(), {100, 200, 300, 100});
}

TEST_F(RectTransformTest, ScalerFactorTable) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // The factor blends the width and height ratios in log space: 2 to the power of (1 - match) *
    // log2(w / 1080) + match * log2(h / 1920). At 1440x1920 the ratios are 4/3 and 1, so match 0.5
    // gives their geometric mean, sqrt(4/3). In the last row the height term is zero and only 0.75
    // of the width term remains.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0.5f, 0.5f},
        {{1440, 1920}, 0, 4.0f / 3},
        {{1440, 1920}, 1, 1},
        {{1440, 1920}, 0.5f, std::sqrt(4.0f / 3)},
        {{1080, 2400}, 1, 1.25f},
        {{720, 1920}, 0.25f, std::exp2(0.75f * std::log2(720.0f / 1080))},
    };
    GameObject* go = MakeCanvas("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    GameObject* corner = GameObject::Create("Corner", go);
    auto* crt = corner->AddComponent<RectTransform>();
    crt->SetAnchors({1, 1}, {1, 1});
    // With zero size the rect shrinks to its anchor point, so its position is exactly the canvas's
    // top-right corner.
    crt->SetSizeDelta({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " m=" << c.match);
        EXPECT_NEAR(CanvasScaler::ScreenMatchFactor(c.screen, {1080, 1920}, c.match), c.factor, 1e-4f);
        // No Step follows in this loop, so the new screen size and match must reach the scale
        // factor, the canvas size and the corner as soon as they are read.
        UiSystem::SetScreenSize(c.screen);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ScaleFactor(), c.factor, 1e-4f);
        // The canvas is measured in scaled units: 1440x1920 at factor 4/3 gives 1080x1440.
        ExpectVec(go->GetComponent<RectTransform>()->Size(), c.screen / c.factor, 1e-2f);
        // The top-right anchor lands on the screen's top-right pixel whatever the factor.
        ExpectVec(corner->GetTransform().Position().XY(), c.screen, 1e-2f);
    }
}

TEST_F(RectTransformTest, ConstantPixelSizeAndScreenResizeAtTheNextFrame) {
    GameObject* go = MakeCanvas("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetConstantScaleFactor(2);
    // The fixture's screen is 1080x1920, so a factor of 2 halves it.
    ExpectVec(go->GetComponent<RectTransform>()->Size(), {540, 960});
    UiSystem::SetScreenSize({800, 600});
    Step();
    ExpectVec(go->GetComponent<RectTransform>()->Size(), {400, 300});
}

TEST_F(RectTransformTest, NestedCanvasLookupAndSortingOrder) {
    GameObject* root = MakeCanvas("Root", 5);
    GameObject* mid = GameObject::Create("Mid", root);
    mid->AddComponent<RectTransform>();
    auto* nested = mid->AddComponent<Canvas>();
    GameObject* leaf = MakeRect("Leaf", mid, {0, 0, 10, 10});
    EXPECT_EQ(Canvas::FindNearest(leaf), nested);
    EXPECT_EQ(Canvas::FindRoot(leaf), root->GetComponent<Canvas>());
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->EffectiveSortingOrder(), 5);
    nested->SetSortingOrder(20);
    // A nested canvas takes its root's order until it overrides sorting; its own 20 is stored but
    // has no effect yet.
    EXPECT_EQ(nested->EffectiveSortingOrder(), 5);
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 20);
    // Lower effective orders draw first, so the root at 5 comes before the nested canvas at 20.
    EXPECT_EQ(Canvas::DrawOrder(), (std::vector<Canvas*>{root->GetComponent<Canvas>(), nested}));
}
