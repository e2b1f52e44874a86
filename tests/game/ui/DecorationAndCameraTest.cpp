// The decorative loops, the text wave and the board camera fitting.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "frame/managers/ScreenManager.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/Anim_Bounce.h"
#include "ui/Anim_MoveXYZ.h"
#include "ui/Anim_ScaleXYZ.h"
#include "ui/CameraResolution.h"
#include "ui/TextWaveTween.h"

using namespace uitest;

namespace {

// Configures decoration components on objects that are still inactive, activates them, advances
// the harness clock and compares transforms or letter offsets with values worked out by hand.
// Activation starts a loop, so its settings have to be in place first. The move, bounce and text
// tests also deactivate the object and expect the loop to end with its visible effect undone. The
// camera tests keep the same order of screen size, components and activation, and then read the
// fitted size without stepping a frame.
class DecorationTest : public UiFixture {
protected:
    eng::GameObject* Canvas() {
        eng::GameObject* canvas = eng::GameObject::Create("TestCanvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>()->SetScaleMode(
            eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        return canvas;
    }
    /// An inactive object to configure before its first activation.
    eng::GameObject* Object(const char* name) {
        eng::GameObject* go = eng::GameObject::Create(name, Canvas());
        // Deactivated before any component is added, so that a component added by a test starts at
        // SetActive(true), with its fields already filled in.
        go->SetActive(false);
        go->AddComponent<eng::RectTransform>()->SetSizeDelta({400, 100});
        return go;
    }
};

} // namespace

TEST_F(DecorationTest, MoveLoopsOnOneAxisAndReturnsWhenDeactivated) {
    eng::GameObject* go = Object("bob");
    go->GetTransform().SetLocalPosition({5, 2, 0});
    auto* move = go->AddComponent<Anim_MoveXYZ>();
    move->tweenType = AxisTweenType::Type_Y;
    // Just the y part counts with Type_Y: x has to stay at 5 although the target's x is 0. The
    // target is a position and not an offset, so y runs from 2 to 10, not to 12.
    move->targetVector = {0, 10, 0};
    move->Duration = 1;
    move->loopType = eng::LoopType::Yoyo;
    move->EaseType = eng::Ease::Linear;
    go->SetActive(true);
    h->Advance(1.0);
    // One second is one leg of the yoyo. At 8 units per second the tolerance of 0.2 allows for
    // 0.025 s of frame rounding.
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 10, 0.2);
    h->Advance(1.0);
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 2, 0.2);
    h->Advance(0.5);
    EXPECT_EQ(go->GetTransform().LocalPosition().x, 5);
    // Half a second into the third leg y is near 6, so the exact start position below comes from
    // the deactivation and not from the loop passing by.
    go->SetActive(false);
    EXPECT_EQ(go->GetTransform().LocalPosition(), (eng::Vec3{5, 2, 0}));
    EXPECT_FALSE(move->CurrentSequence().IsActive());
}

TEST_F(DecorationTest, StartDelayRecursOnEveryLoop) {
    eng::GameObject* go = Object("pulse");
    auto* scale = go->AddComponent<Anim_ScaleXYZ>();
    scale->tweenType = AxisTweenType::Type_XYZ;
    scale->startLocalScale = {1, 1, 1};
    scale->targetVector = {2, 2, 2};
    scale->Duration = 0.5f;
    // The delay belongs to the loop: 0.5 s of pause plus 0.5 s of growth make a period of 1 s.
    scale->startDelay = 0.5f;
    scale->loopType = eng::LoopType::Restart;
    go->SetActive(true);
    h->Advance(0.4);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1);
    h->Advance(0.65);
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 1, 0.15); // the second loop's pause
    // From here the scale is driven by toggling: the first call goes to the target 2, the second
    // back to the start 1. Each arrives within 0.6 s, sooner than the 1 s of a delayed loop.
    scale->ToggleScale();
    h->Advance(0.6);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 2);
    scale->ToggleScale();
    h->Advance(0.6);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1);
}

TEST_F(DecorationTest, BounceRestsThenHopsInRealTime) {
    // With game time stopped, a hop can be seen only if the bounce runs on unscaled time.
    eng::Time::SetTimeScale(0);
    eng::GameObject* go = Object("hop");
    go->GetComponent<eng::RectTransform>()->SetAnchoredPosition({0, 50});
    auto* bounce = go->AddComponent<Anim_Bounce>();
    go->SetActive(true);
    auto y = [&] { return go->GetComponent<eng::RectTransform>()->AnchoredPosition().y; };
    // 1.1 s is still inside the 1.2 s rest, so the position is exactly the initial 50.
    h->Advance(1.1);
    EXPECT_FLOAT_EQ(y(), 50);
    h->Advance(0.28); // the top of the hop: 1.2 + 0.18
    EXPECT_NEAR(y(), 70, 0.5);
    EXPECT_LT(go->GetTransform().LocalScale().x, 1);
    h->Advance(0.25);
    EXPECT_NEAR(y(), 50, 0.5);
    go->SetActive(false);
    EXPECT_EQ(go->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_FALSE(bounce->Sequence().IsActive());
    // The time scale is static state, so it goes back to 1 for whatever runs next in this process.
    eng::Time::SetTimeScale(1);
}

TEST_F(DecorationTest, TextWaveBumpsEachVisibleLetterInTurn) {
    eng::GameObject* go = Object("wave");
    auto* label = go->AddComponent<eng::Text>();
    label->SetText("a b");
    auto* wave = go->AddComponent<TextWaveTween>();
    int waves = 0;
    wave->OnAnimationComplete.Add(this, [&] { ++waves; });
    go->SetActive(true);
    h->Step(2); // the start waits a frame
    ASSERT_TRUE(wave->IsPlaying());
    // The letters start one after another, so at 0.2 s the first is higher than the last.
    h->Advance(0.2);
    EXPECT_GT(label->CharacterOffset(0).y, 0);
    EXPECT_LT(label->CharacterOffset(2).y, label->CharacterOffset(0).y);
    EXPECT_EQ(label->CharacterOffset(1).y, 0); // the space
    h->Advance(0.4);
    EXPECT_EQ(waves, 1);
    EXPECT_EQ(label->CharacterOffset(0).y, 0);
    // 3.5 s after the start the text is still at rest, and by 3.8 s the first letter is up again,
    // so a pause of roughly three seconds separates the waves.
    h->Advance(2.9);
    EXPECT_EQ(label->CharacterOffset(0).y, 0);
    h->Advance(0.3);
    EXPECT_GT(label->CharacterOffset(0).y, 0);
    // A change while playing restarts at once.
    wave->SetWaveHeight(20);
    h->Advance(0.25);
    EXPECT_NEAR(label->CharacterOffset(0).y, 20, 1.0);
    // The first letter is near its peak of 20 here, so the zero offset afterwards shows that
    // stopping clears a bump halfway through.
    go->SetActive(false);
    EXPECT_EQ(label->CharacterOffset(0).y, 0);
    EXPECT_FALSE(wave->IsPlaying());
}

TEST_F(DecorationTest, CameraSizeFollowsTheAspectBands) {
    struct Case {
        float width, height, size;
    };
    // The size does not simply grow as the screen gets narrower: aspect 0.4615 gives 15.95, 0.45
    // gives 18.25, 0.441 gives 20.275, but 0.439 drops to 17.06.
    for (const Case& c : {Case{1080, 1920, 15.2534f}, Case{1080, 2400, 18.25f}, Case{1080, 2340, 15.95f},
                          Case{1080, 2460, 17.06f}, Case{1536, 2048, 14.348f}, Case{800, 1000, 14},
                          Case{350, 1000, 20.5f}, Case{441, 1000, 20.275f}}) {
        SCOPED_TRACE(c.width / c.height);
        eng::Camera::SetScreenSize({c.width, c.height});
        eng::GameObject* go = eng::GameObject::Create("BoardCamera");
        go->SetActive(false);
        go->AddComponent<eng::Camera>();
        auto* fit = go->AddComponent<CameraResolution>();
        go->SetActive(true);
        EXPECT_EQ(CameraResolution::Instance(), fit);
        EXPECT_NEAR(fit->Camera()->OrthographicSize(), c.size, 0.02f);
        EXPECT_EQ(go->GetTransform().LocalPosition(), CameraResolution::BASIC_POSITION);
        // The orthographic size is half the visible height, hence the doubled value and the
        // doubled tolerance.
        EXPECT_NEAR(fit->GetCurrentCameraHeight(), 2 * c.size, 0.04f);
        // Removed at once, so that the next round's component can become the instance.
        eng::GameObject::DestroyImmediate(go);
    }
    eng::Camera::SetScreenSize({1080, 1920});
    // A band includes its upper edge: 0.44 still gives 17 while 0.4401 jumps to about 20.5, and
    // 0.76 gives 14.3 while 0.7601 gives 14.
    EXPECT_EQ(CameraResolution::SizeForAspect(0.44f), 17.0f);
    EXPECT_NEAR(CameraResolution::SizeForAspect(0.4401f), 20.5f, 0.05f);
    EXPECT_EQ(CameraResolution::SizeForAspect(0.76f), 14.3f);
    EXPECT_EQ(CameraResolution::SizeForAspect(0.7601f), 14.0f);
}

TEST_F(DecorationTest, CameraSizeTweenIsClampedAndTheScreenManagerUsesTheCamera) {
    eng::GameObject* go = eng::GameObject::Create("BoardCamera");
    go->SetActive(false);
    auto* camera = go->AddComponent<eng::Camera>();
    auto* fit = go->AddComponent<CameraResolution>();
    go->SetActive(true);
    bool done = false;
    fit->SetSizeTween(40, [&] { done = true; });
    h->Advance(0.6);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), CameraResolution::MaxSize);
    // Width is height times aspect, here 1080 / 1920 = 0.5625, so the check relies on the portrait
    // screen size.
    EXPECT_NEAR(fit->GetCurrentCameraWidth(), 2 * CameraResolution::MaxSize * 1080 / 1920, 1e-3);
    Main::Screen()->Clear();
    // No camera is passed in, so the manager has to find the one created above by itself.
    Main::Screen()->SetCamera();
    EXPECT_EQ(Main::Screen()->Camera(), camera);
}
