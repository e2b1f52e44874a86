// The event button's click protection: its own and the module-wide throttle, the processing mark, the
// module-wide lock, and the action an accepted press runs.
#include "engine/tween/TweenManager.h"
#include "tests/game/uimodule/UiModuleFixture.h"

using namespace uimtest;
using uimodule::EventBtn;

namespace {

class EventButtonTest : public UiModuleFixture {
protected:
    EventBtn* Button(const std::string& name, eng::Vec2 at) {
        eng::RectTransform* rect = MakeRect(name, canvas, {200, 120});
        rect->SetAnchoredPosition(at);
        rect->GetGameObject()->AddComponent<eng::Image>();
        auto* button = rect->GetGameObject()->AddComponent<EventBtn>();
        return button;
    }
    void Press(EventBtn* b) { h->Tap(b->GetComponent<eng::RectTransform>()->ScreenCenter()); }
    /// A press runs its action once its punch has played.
    void Settle() { h->Advance(0.3); }
    /// Presses and tells whether the press started a tween (a shake or a punch).
    bool PressAnimates(EventBtn* b) {
        const int before = eng::TweenManager::Current()->ActiveCount();
        Press(b);
        return eng::TweenManager::Current()->ActiveCount() > before;
    }
};

} // namespace

TEST_F(EventButtonTest, AnAcceptedPressPlaysItsPunchThenRunsItsAction) {
    EventBtn* b = Button("Play", {0, 0});
    int setUp = 0, runtime = 0;
    b->onClickEvent.AddPersistentListener([&] { ++setUp; });
    b->onClickEvent.AddListener([&] { ++runtime; });
    EXPECT_EQ(b->GetComponent<eng::RectTransform>()->Pivot(), (eng::Vec2{0.5f, 0.5f}));
    Press(b);
    EXPECT_TRUE(b->IsProcessing());
    EXPECT_EQ(ClickEffects(), 1);
    EXPECT_EQ(setUp, 0);
    Settle();
    EXPECT_EQ(setUp, 1);
    EXPECT_EQ(runtime, 1);
    EXPECT_FALSE(b->IsProcessing());
    EXPECT_NEAR(b->GetTransform().LocalScale().x, 1, 1e-4);
    // Listeners added at run time are dropped after the action; the set-up's stay.
    h->Advance(0.3);
    Press(b);
    Settle();
    EXPECT_EQ(setUp, 2);
    EXPECT_EQ(runtime, 1);
}

TEST_F(EventButtonTest, PressesTooSoonAreRefusedWithAShakeUnlessFeedbackIsOff) {
    EventBtn* b = Button("Play", {0, 0});
    int runs = 0;
    b->onClickEvent.AddPersistentListener([&] { ++runs; });
    Press(b);
    // While processing a press is ignored without feedback.
    EXPECT_FALSE(PressAnimates(b));
    Settle();
    ASSERT_EQ(runs, 1);
    // Done processing, but within 0.5 s of the accepted press.
    EXPECT_TRUE(PressAnimates(b));
    b->useVisualFeedback = false;
    EXPECT_FALSE(PressAnimates(b));
    Settle();
    EXPECT_EQ(runs, 1);
    h->Advance(0.5);
    Press(b);
    Settle();
    EXPECT_EQ(runs, 2);
}

TEST_F(EventButtonTest, TheModuleWideThrottleHoldsBackOtherButtons) {
    EventBtn* a = Button("A", {-300, 0});
    EventBtn* b = Button("B", {300, 0});
    int runsB = 0;
    b->onClickEvent.AddPersistentListener([&] { ++runsB; });
    Press(a);
    h->Advance(0.05);
    EXPECT_TRUE(PressAnimates(b));
    Settle();
    EXPECT_EQ(runsB, 0);

    // Without the lock, B is judged by its own throttle alone.
    h->Advance(0.6);
    b->useGlobalButtonLock = false;
    Press(a);
    h->Advance(0.15);
    Press(b);
    Settle();
    EXPECT_EQ(runsB, 1);
}

TEST_F(EventButtonTest, APressItsOwnThrottleRefusesDoesNotHoldBackOtherButtons) {
    EventBtn* a = Button("A", {-300, 0});
    EventBtn* b = Button("B", {300, 0});
    int runsB = 0;
    b->onClickEvent.AddPersistentListener([&] { ++runsB; });
    // A pressed on its own throttle only; then, with the module-wide one, again too soon for its own.
    a->useGlobalButtonLock = false;
    Press(a);
    Settle();
    a->useGlobalButtonLock = true;
    Press(a);
    Press(b);
    Settle();
    EXPECT_EQ(runsB, 1);
}

TEST_F(EventButtonTest, TheModuleWideLockAndTheEnableSwitchIgnorePresses) {
    EventBtn* b = Button("Play", {0, 0});
    int runs = 0;
    b->onClickEvent.AddPersistentListener([&] { ++runs; });
    EventBtn::LockAllBtn();
    EXPECT_FALSE(PressAnimates(b));
    Settle();
    EXPECT_EQ(runs, 0);
    EventBtn::UnlockAllBtn();
    b->EnableBtn(false);
    Press(b);
    Settle();
    EXPECT_EQ(runs, 0);
    b->EnableBtn(true);
    Press(b);
    Settle();
    EXPECT_EQ(runs, 1);
}

TEST_F(EventButtonTest, ADisabledButtonEnabledAgainIsNoLongerProcessing) {
    EventBtn* b = Button("Play", {0, 0});
    int runs = 0;
    b->onClickEvent.AddPersistentListener([&] { ++runs; });
    Press(b);
    ASSERT_TRUE(b->IsProcessing());
    b->GetGameObject()->SetActive(false);
    b->GetGameObject()->SetActive(true);
    EXPECT_FALSE(b->IsProcessing());
}
