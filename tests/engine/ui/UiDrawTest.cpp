/*
 * Draws small UI scenes with a headless 200x200 renderer and compares single pixels. SetUp
 * attaches the renderer to UiSystem, tests build canvases with Solid, and Frame draws and reads
 * back. Pixel coordinates match UI coordinates, so a rect's position and size tell which pixels it
 * covers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

constexpr Rgba8 BLACK{0, 0, 0, 255};
constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};

class UiDrawTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        renderer = Renderer::CreateHeadless(200, 200);
        // A fatal failure in SetUp keeps the test body from running without a renderer.
        ASSERT_TRUE(renderer);
        UiSystem::SetRenderer(renderer.get());
    }
    // UiSystem has only a raw pointer, so it is cleared before the fixture frees the renderer.
    void TearDown() override { UiSystem::SetRenderer(nullptr); }

    /// Draws one frame and reads it back.
    PixelBuffer Frame() {
        // The order matters: BeginFrame clears to black, Step draws the UI into that frame, and
        // only then does the readback hold the result.
        renderer->BeginFrame(Color::Black());
        Step();
        return renderer->ReadPixels();
    }
    static GameObject* Solid(const std::string& name, GameObject* parent, Rect r, Color c) {
        GameObject* go = MakeImage(name, parent, r);
        go->GetComponent<Image>()->SetColor(c);
        return go;
    }

    std::unique_ptr<Renderer> renderer;
};

} // namespace

TEST_F(UiDrawTest, OverlayCanvasesDrawBySortOrderAndDisabledOnesNot) {
    // The higher canvas is created first, so drawing in creation order would put red on top and
    // fail the check at (70, 70).
    GameObject* top = MakeCanvas("Top", 5);
    Solid("Blue", top, {50, 50, 60, 60}, {0, 0, 1});
    GameObject* bottom = MakeCanvas("Bottom", 0);
    Solid("Red", bottom, {20, 20, 60, 60}, {1, 0, 0});
    EXPECT_EQ(UiSystem::ScreenSize(), (Vec2{200, 200}));

    PixelBuffer f = Frame();
    EXPECT_EQ(f.At(30, 30), RED);
    // Red covers 20 to 80 and blue 50 to 110 on both axes, so this pixel lies in the overlap,
    // while (100, 100) is blue alone.
    EXPECT_EQ(f.At(70, 70), BLUE);
    EXPECT_EQ(f.At(100, 100), BLUE);
    EXPECT_EQ(f.At(150, 150), BLACK);

    top->GetComponent<Canvas>()->SetEnabled(false);
    f = Frame();
    EXPECT_EQ(f.At(70, 70), RED);
    EXPECT_EQ(f.At(100, 100), BLACK);
}

TEST_F(UiDrawTest, MasksClipMaskableGraphicsOnly) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeRect("View", canvas, {0, 0, 100, 100});
    view->AddComponent<RectMask2D>();
    // The image covers 50 to 150 and the mask 0 to 100, so (75, 75) is inside both and (125, 125)
    // only inside the image.
    GameObject* inside = Solid("Inside", view, {50, 50, 100, 100}, {0, 1, 0});
    PixelBuffer f = Frame();
    EXPECT_EQ(f.At(75, 75), GREEN);
    EXPECT_EQ(f.At(125, 125), BLACK);
    inside->GetComponent<Image>()->SetMaskable(false);
    f = Frame();
    EXPECT_EQ(f.At(125, 125), GREEN);
}

TEST_F(UiDrawTest, AlphaGroupsAndTheDrawFlag) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = Solid("Panel", canvas, {0, 0, 100, 100}, {1, 0, 0});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    PixelBuffer f = Frame();
    // Half of 255 is 127.5, so a small tolerance allows for rounding in the blend.
    EXPECT_NEAR(f.At(50, 50).r, 128, 2);
    group->SetAlpha(0);
    f = Frame();
    EXPECT_EQ(f.At(50, 50), BLACK);

    // Full alpha is restored first, so that only the draw flag can explain the black pixel.
    group->SetAlpha(1);
    UiSystem::SetDrawEnabled(false);
    f = Frame();
    EXPECT_EQ(f.At(50, 50), BLACK);
    // The flag lives in UiSystem, not in the canvas, so it has to be turned on again.
    UiSystem::SetDrawEnabled(true);
    f = Frame();
    EXPECT_EQ(f.At(50, 50), RED);
}

TEST_F(UiDrawTest, FilledImageDrawsItsAmount) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = Solid("Bar", canvas, {0, 0, 200, 20}, {1, 0, 0});
    auto* image = bar->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillOrigin(FillOrigin::Left);
    image->SetFillAmount(0.25f);
    PixelBuffer f = Frame();
    // A quarter of 200 pixels is filled from the left, so x 10 is drawn and x 100 is past the end
    // at 50.
    EXPECT_EQ(f.At(10, 10), RED);
    EXPECT_EQ(f.At(100, 10), BLACK);
}
