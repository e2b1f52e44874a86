// The tutorial spotlight on the running board: what its hole and its dim run, the close wait, and a
// spotlight set up again from inside its own tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/scene/GameScene.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/managers/Main.h"
#include "frame/scenes/LoadingType.h"
#include "hud/UI_Focus.h"
#include "hud/UI_Focus_Msg.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/UI_Image.h"
#include "ui/UIManager.h"

namespace {

// Drives the tutorial spotlight through real taps on a booted board and checks which callbacks
// run, in what order, and what stays on screen. The fixture boots the board, opens a spotlight
// whose callbacks append their names to a caller's vector, and moves time on by stepping frames.
// Each test then taps the hole or the dim and compares that vector with the expected sequence.
// Several tests set up a second spotlight after the first, to show that callbacks, the close wait,
// the pointer drag and the bubble do not carry over.
constexpr const char* HOLE = "UI_Focus/Popup/image_Focus/focus_click";
constexpr const char* DIM = "UI_Focus/Popup/dim";

class FocusScenario : public BootFixture {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a ready
    // board.
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        // The loading overlay takes taps until it is gone.
        ASSERT_TRUE(
            StepUntil([] { return Loader() && Loader()->CurrentLoadingType() == LoadingType::None; }, 5));
    }

    // Steps whole frames until the time is covered, so a span that is not a multiple of FRAME runs
    // slightly long, never short.
    void StepFor(double seconds) {
        for (double t = 0; t < seconds; t += FRAME)
            h->Step();
    }
    /// A spotlight in the screen's middle recording its callbacks.
    UI_Focus* Open(std::vector<std::string>& calls, bool withMsg = false) {
        UI_Focus* focus = Main::UI()->OpenFocus<UI_Focus>();
        if (!focus) return nullptr;
        FocusTarget target;
        // TapDim's point (60, 1860) is 480 and 900 away from this one on the two axes, about 1020
        // in a straight line and roughly twice the radius below, so it misses the hole.
        target.Target = h->Screen({540, 960});
        target.Radius = 500;
        // The callbacks hold the caller's vector by reference, so it must outlive every tap and
        // step that can still reach this spotlight.
        target.OnFocus = [&calls] { calls.push_back("focus"); };
        target.OnComplete = [&calls] { calls.push_back("complete"); };
        target.OnSkip = [&calls] { calls.push_back("skip"); };
        if (withMsg) target.Msg = FocusMsg{"hello", CharacterAnimState::A_Idle01, h->Screen({100, 400})};
        focus->SetFocus(target);
        return focus;
    }
    /// The dim's tap point: a corner, away from the hole.
    void TapDim() { h->Tap(h->Screen({60, 1860})); }
    // Null when no focus is open, and also when the open one is of another type.
    static UI_Focus* Current() { return dynamic_cast<UI_Focus*>(Main::UI()->CurrentFocus()); }
};

TEST_F(FocusScenario, TheHoleRunsFocusThenCompleteAndTheDimCompleteThenSkipOnceAllowed) {
    std::vector<std::string> calls;
    UI_Focus* focus = Open(calls);
    ASSERT_NE(focus, nullptr);
    h->Step();
    EXPECT_EQ(GameScene::GetGameState(), GameState::InTutorial);
    EXPECT_TRUE(focus->GetCanvas()->IsEnabled());
    // The spotlight sorts above every popup.
    EXPECT_EQ(focus->GetCanvas()->SortingOrder(), Main::UI()->PopupOrder());

    // The streamed text is evaluated only when the assertion fails, so a passing run taps the hole
    // once.
    ASSERT_TRUE(h->TapObject(HOLE).Ok()) << h->TapObject(HOLE).ErrorText();
    h->Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"focus", "complete"}));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(GameScene::GetGameState(), GameState::Playing);

    // The second spotlight records into the same vector, so the first round's entries have to go.
    calls.clear();
    focus = Open(calls);
    focus->SetCanClose(false);
    TapDim();
    h->Step();
    EXPECT_TRUE(calls.empty()) << "a dim tap before the wait does nothing";
    // The wait must be over within these 3.2 seconds; the third test relies on the same bound.
    StepFor(3.2);
    EXPECT_TRUE(focus->CanClose());
    EXPECT_FALSE(focus->CloseText()->ActiveSelf()) << "asked without the hint";
    TapDim();
    h->Step();
    // A dim tap reports completion before the skip and never runs the focus callback, unlike a tap
    // in the hole.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "skip"}));
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(FocusScenario, ASpotlightSetUpFromItsOwnTapKeepsItsCallbacks) {
    std::vector<std::string> first, second;
    UI_Focus* focus = Open(first);
    ASSERT_NE(focus, nullptr);
    FocusTarget again;
    again.Target = h->Screen({540, 960});
    again.Radius = 400;
    again.OnFocus = [&] { second.push_back("focus"); };
    again.OnComplete = [&] { second.push_back("complete"); };
    FocusTarget target;
    target.Target = h->Screen({540, 960});
    target.Radius = 500;
    // Sets up the next spotlight while the old tap is still being handled. The old completion must
    // still follow, while the new callbacks wait for a tap of their own.
    target.OnFocus = [&] {
        first.push_back("focus");
        Main::UI()->OpenFocus<UI_Focus>()->SetFocus(again);
    };
    target.OnComplete = [&] { first.push_back("complete"); };
    focus->SetFocus(target);
    h->Step();
    ASSERT_TRUE(h->TapObject(HOLE).Ok()) << h->TapObject(HOLE).ErrorText();
    h->Step();
    EXPECT_EQ(first, (std::vector<std::string>{"focus", "complete"}));
    EXPECT_TRUE(second.empty()) << "the new spotlight's callbacks ran with the old tap";
    // Finishing the old tap must not close the spotlight that replaced it.
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(h->TapObject(HOLE).Ok()) << h->TapObject(HOLE).ErrorText();
    h->Step();
    EXPECT_EQ(second, (std::vector<std::string>{"focus", "complete"}));
}

TEST_F(FocusScenario, AReplacedSpotlightDoesNotInheritTheCloseWait) {
    std::vector<std::string> calls;
    UI_Focus* focus = Open(calls);
    focus->SetCanClose(true);
    StepFor(1);
    // The next step's spotlight cannot be dismissed.
    focus = Open(calls);
    focus->SetFocusHit(false);
    // With the second before the replacement this makes 4 seconds since the wait began, longer
    // than the 3.2 it needs, so a wait left running would show up here.
    StepFor(3);
    EXPECT_FALSE(focus->CanClose());
    EXPECT_FALSE(focus->CloseText()->ActiveSelf());
    TapDim();
    h->Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(Current(), nullptr);

    // A close within the wait leaves nothing behind.
    focus->SetCanClose(true);
    StepFor(1);
    focus->Close();
    // Again 4 seconds in total, so a wait that survived Close would have allowed closing by now.
    StepFor(3);
    EXPECT_FALSE(focus->CanClose());
    EXPECT_FALSE(focus->CloseText()->ActiveSelf());
}

TEST_F(FocusScenario, TheBubbleGrowsCentredAndATapPointerStopsTheDrag) {
    std::vector<std::string> calls;
    UI_Focus* focus = Open(calls, true);
    ASSERT_NE(focus, nullptr);
    eng::GameObject* bubble = focus->Msg()->GetGameObject();
    ASSERT_TRUE(bubble->ActiveSelf());
    // Read before any frame is stepped, so the bubble has to start small rather than appear at
    // full size.
    EXPECT_LT(bubble->GetTransform().LocalScale().x, 0.5f);
    StepFor(0.4);
    EXPECT_NEAR(bubble->GetTransform().LocalScale().x, focus->ScaleFactor(), 1e-3f);
    // The message was placed at x = 100, yet the bubble has to end up centred.
    EXPECT_NEAR(focus->Msg()->Rect()->AnchoredPosition().x, 0, 1e-3f);

    // Two points make a drag with the arrow shown; the call with a single point below must hide
    // the arrow and end the movement.
    focus->SetPointer(h->Screen({300, 900}), h->Screen({700, 900}), PointerAnimation::Idle);
    ASSERT_TRUE(focus->Arrow()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(focus->Pointer()->CurrentAnimationName(), "idle");
    // Lets the drag get under way, so there is a movement for the next call to stop.
    StepFor(0.5);
    focus->SetPointer(h->Screen({540, 900}), PointerAnimation::Touch1);
    EXPECT_FALSE(focus->Arrow()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(focus->Pointer()->CurrentAnimationName(), "touch1");
    const eng::Vec2 at =
        focus->Pointer()->GetGameObject()->GetComponent<eng::RectTransform>()->AnchoredPosition();
    StepFor(0.5);
    const eng::Vec2 later =
        focus->Pointer()->GetGameObject()->GetComponent<eng::RectTransform>()->AnchoredPosition();
    // Both drag points share y = 900, so a drag still running would show in x, the only axis
    // compared.
    EXPECT_NEAR(at.x, later.x, 1e-3f) << "the drag loop still moves the tap pointer";

    // Without a bubble none shows.
    std::vector<std::string> other;
    focus = Open(other, false);
    // The earlier spotlight had its bubble up, so this also catches one carried over.
    EXPECT_FALSE(focus->Msg()->GetGameObject()->ActiveSelf());
}

} // namespace
