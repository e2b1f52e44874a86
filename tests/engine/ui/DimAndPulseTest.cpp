/*
 * Checks a dim overlay with a hole in it and a pulsing badge. The dim tests share one scene: a
 * white button under a dim on a higher canvas, probed once through raycasts and taps and once
 * through the pixels drawn. Both views must agree on where the hole is. The pulse test steps time
 * by hand and compares scale and alpha with values worked out from the badge's own starting state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/DimImage.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PulseEffect.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

class DimAndPulseTest : public UiFixture {
protected:
    /// A full-screen button under a dim whose hole (a child rect) sits at (400, 800), 200 x 200.
    void MakeScene() {
        // The board keeps the default order, so the focus canvas at 10 lies above it and the dim
        // is asked first for each tap.
        GameObject* board = MakeCanvas("Board");
        MakeImage("Target", board, {0, 0, 1080, 1920})->AddComponent<Button>()->OnClick().Add(this, [this] {
            ++targetClicks;
        });
        GameObject* focus = MakeCanvas("UI_Focus", 10);
        GameObject* dimObject = MakeRect("image_Dim", focus, {0, 0, 1080, 1920});
        dim = dimObject->AddComponent<DimImage>();
        dim->SetColor({0, 0, 0, 0.7f});
        hole = MakeRect("image_Focus", dimObject, {400, 800, 200, 200});
        dim->SetHole(hole->GetComponent<RectTransform>());
    }

    DimImage* dim = nullptr;
    GameObject* hole = nullptr;
    int targetClicks = 0;
};

} // namespace

TEST_F(DimAndPulseTest, TapsGoThroughTheHoleAndTheDimTakesThemBesideIt) {
    MakeScene();
    struct Case {
        const char* name;
        DimImage::HoleShape shape;
        Vec2 point;
        bool through;
    };
    // The hole's centre is (500, 900) and its radius 100. The rim point is 95 away and goes
    // through; (410, 810) is about 127 away, so the circle blocks it while the rect of the same
    // size lets it through.
    for (const Case& c : {Case{"circle centre", DimImage::HoleShape::Circle, {500, 900}, true},
                          Case{"circle rim", DimImage::HoleShape::Circle, {595, 900}, true},
                          Case{"circle's square corner", DimImage::HoleShape::Circle, {410, 810}, false},
                          Case{"beside the hole", DimImage::HoleShape::Circle, {300, 900}, false},
                          Case{"rect corner", DimImage::HoleShape::Rect, {410, 810}, true},
                          Case{"beside the rect", DimImage::HoleShape::Rect, {610, 900}, false}}) {
        SCOPED_TRACE(c.name);
        dim->SetShape(c.shape);
        // The scene is shared by the cases, so the count starts again for each.
        targetClicks = 0;
        EXPECT_EQ(EventSystem::RaycastTop(c.point)->GetName(), c.through ? "Target" : "image_Dim");
        Tap(c.point);
        Step();
        EXPECT_EQ(targetClicks, c.through ? 1 : 0);
    }
    // Without an active hole the dim takes every tap.
    hole->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTop({500, 900})->GetName(), "image_Dim");
}

TEST_F(DimAndPulseTest, TheDimDrawsEverywhereButInsideTheHole) {
    auto renderer = Renderer::CreateHeadless(1080, 1920);
    ASSERT_NE(renderer, nullptr);
    UiSystem::SetRenderer(renderer.get());
    MakeScene();
    renderer->BeginFrame(Color::White());
    UiSystem::DrawCanvases(*renderer);
    PixelBuffer frame = renderer->ReadPixels();
    // The UI system holds a bare pointer, so it is cleared before the local renderer is destroyed.
    UiSystem::SetRenderer(nullptr);
    // The target image is white; 70 % black over it outside the hole.
    EXPECT_EQ(frame.At(500, 900).r, 255);
    // 30 % of 255 is 76.5; the tolerance of 3 leaves room for rounding in blending.
    EXPECT_NEAR(frame.At(300, 900).r, 77, 3);
    EXPECT_NEAR(frame.At(405, 805).r, 77, 3) << "the circle leaves its square's corners dimmed";
}

TEST_F(DimAndPulseTest, APulseSwellsAndFadesWhileEnabledAndRestoresOnDisable) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* badge = MakeImage("Level", canvas, {0, 0, 100, 100});
    // A starting scale other than 1 shows that the pulse multiplies: 2 x 1.5 gives 3 at the peak,
    // and 0.8 x 0.5 gives alpha 0.4.
    badge->GetTransform().SetLocalScale({2, 2, 1});
    auto* image = badge->GetComponent<Image>();
    image->SetAlpha(0.8f);
    auto* pulse = badge->AddComponent<PulseEffect>();
    pulse->SetPeriod(1);
    pulse->SetScale(1.5f);
    pulse->SetAlpha(0.5f);
    Step(30); // half a period: the peak
    EXPECT_NEAR(badge->GetTransform().LocalScale().x, 3, 0.01);
    EXPECT_NEAR(image->GetAlpha(), 0.4f, 0.01);
    Step(15); // three quarters: half way back
    // Half way from the peak of 3 back to the base of 2.
    EXPECT_NEAR(badge->GetTransform().LocalScale().x, 2.5, 0.01);
    pulse->SetEnabled(false);
    EXPECT_FLOAT_EQ(badge->GetTransform().LocalScale().x, 2);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.8f);
    // More steps after disabling must not move the restored scale.
    Step(10);
    EXPECT_FLOAT_EQ(badge->GetTransform().LocalScale().x, 2);
}
