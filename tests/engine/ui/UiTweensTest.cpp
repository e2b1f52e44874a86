/*
 * Runs UI tweens against live components and checks the values they leave behind. The fixture adds
 * a tween manager and one canvas to the UI setup, and each test starts its tweens and then steps
 * the engine at 60 frames per second to move them along.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

class UiTweensTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        tweens = TweenManager::Install(engine);
        canvas = MakeCanvas("Canvas");
    }
    // The manager goes first, while the engine it was installed on still exists.
    void TearDown() override { tweens.reset(); }

    std::unique_ptr<TweenManager> tweens;
    GameObject* canvas = nullptr;
};

} // namespace

TEST_F(UiTweensTest, RectGroupImageAndSliderTargetsReachTheirEndValues) {
    GameObject* box = MakeImage("Box", canvas, {0, 0, 100, 100});
    auto* rt = box->GetComponent<RectTransform>();
    auto* image = box->GetComponent<Image>();
    auto* group = box->AddComponent<CanvasGroup>();
    GameObject* bar = MakeRect("Bar", canvas, {0, 0, 100, 10});
    auto* slider = bar->AddComponent<Slider>();

    Tweens::AnchorPos(*rt, {300, 400}, 0.5f).SetEase(Ease::Linear);
    Tweens::SizeDelta(*rt, {50, 60}, 0.5f);
    Tweens::Fade(*group, 0.25f, 0.5f);
    Tweens::ColorTo(*image, {1, 0, 0, 1}, 0.5f);
    Tweens::FillAmount(*image, 0.3f, 0.5f);
    // The image's fill amount and its "_FillAmount" material float are separate values: the two
    // tweens run side by side and end at 0.3 and 0.
    Tweens::MaterialFloat(*image, "_FillAmount", 0, 0.5f);
    Tweens::SliderValue(*slider, 0.8f, 0.5f);
    // 15 frames are 0.25 s, half the duration, so the linear tween stands at half of 300.
    Step(15);
    EXPECT_NEAR(rt->AnchoredPosition().x, 150, 1);
    Step(15);
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{300, 400}));
    // The Transform follows the anchored position.
    EXPECT_EQ(box->GetTransform().Position().XY(), (Vec2{300, 400}));
    EXPECT_EQ(rt->SizeDelta(), (Vec2{50, 60}));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(image->GetMaterialFloat("_FillAmount"), 0);
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
}

TEST_F(UiTweensTest, ScrollPositionTweenAndKillByTheObject) {
    GameObject* view = MakeImage("Scroll", canvas, {0, 0, 400, 600});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* contentGo = GameObject::Create("Content", view);
    auto* content = contentGo->AddComponent<RectTransform>();
    // The content stretches across the top edge of the view; at 1600 high in a 600 high view it
    // leaves 1000 to scroll.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, 1600});
    scroll->SetContent(content);
    Tweens::VerticalNormalizedPosition(*scroll, 0, 0.5f);
    // 30 frames make up the 0.5 s; one more makes sure the end is reached.
    Step(31);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);

    auto handle = Tweens::AnchorPosX(*view->GetComponent<RectTransform>(), 500, 1);
    Step(2);
    // The tween was made on the RectTransform yet is found through its GameObject. The count is 1
    // because the finished scroll tween no longer counts.
    EXPECT_EQ(tweens->KillByTarget(view), 1);
    EXPECT_FALSE(handle.IsActive());
}
