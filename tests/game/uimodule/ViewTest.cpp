// A view's show and close: notifications, delays, the dim under it and taps on it, the pause of the tick
// source while pausing views are open, and shows or closes that are cut short.
#include <string>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/time/TimeController.h"

using namespace uimtest;
using uimodule::TimeController;
using uimodule::UINavigation;
using uimodule::UIOpenPolicy;
using uimodule::UITweenType;
using uimodule::UIView;

namespace {

// Builds two fading views on a navigator beside a live tick source, then opens, closes and taps
// them while the harness steps through frames or game time. Results are read from the recorded
// notifications, the active flags, the dim's place among its siblings and the static state of the
// tick source. Listeners use the fixture as their key, and those on static events have to be
// removed under that key before the fixture or the locals they capture are gone.
class ViewTest : public UiModuleFixture {
protected:
    void SetUp() override {
        UiModuleFixture::SetUp();
        eng::GameObject* ticks = eng::GameObject::Create("Ticks");
        ticks->AddComponent<TimeController>();
        TimeController::OnUpdate.Add(this, [this](float) { ++frameTicks; });
        nav = MakeNavigator([&](eng::GameObject* root) {
            a = MakeView<ViewA>("A", root, {600, 800}, eng::Color::Hex(0xE57373));
            b = MakeView<ViewB>("B", root, {500, 500}, eng::Color::Hex(0x64B5F6));
            for (UIView* v : std::vector<UIView*>{a, b}) {
                // With a fade, a view's alpha tells whether its transition has begun.
                v->tweenType = UITweenType::Fade;
                // The views start inactive, so that becoming active is the work of a show.
                v->GetGameObject()->SetActive(false);
            }
        });
        h->Step();
    }
    void TearDown() override {
        // The event is static and outlives the fixture. A listener left behind would write to a
        // destroyed frameTicks on a later tick.
        TimeController::OnUpdate.Remove(this);
        UiModuleFixture::TearDown();
    }
    /// Records the notifications of a view by name.
    void Record(UIView* v, const std::string& name) {
        // The name is captured by copy, because the reference may point to a temporary that is
        // gone when the event is raised.
        v->OnBeforeShow.Add(this, [this, name] { events.push_back(name + ".beforeShow"); });
        v->OnViewShown.Add(this, [this, name] { events.push_back(name + ".shown"); });
        v->OnBeforeHidden.Add(this, [this, name] { events.push_back(name + ".beforeHidden"); });
        v->OnViewHidden.Add(this, [this, name] { events.push_back(name + ".hidden"); });
    }
    int Count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
    /// A point on the dim, away from the centred views.
    void TapDim() { h->Tap(h->Screen({60, 60})); }
    bool DimShown() const { return dim->GetGameObject()->ActiveSelf(); }
    // Lying under a view means having a lower index than it among the same siblings.
    int Index(eng::Component* c) const { return c->GetTransform().GetSiblingIndex(); }

    UINavigation* nav = nullptr;
    ViewA* a = nullptr;
    ViewB* b = nullptr;
    std::vector<std::string> events;
    int frameTicks = 0;
};

} // namespace

TEST_F(ViewTest, AShowAndACloseRaiseTheirNotificationsInOrder) {
    Record(a, "A");
    int opened = 0;
    // The event reports any view, so the comparison adds 1 for A and 0 for others.
    UINavigation::OnViewOpened.Add(this, [&](UIView* v) { opened += v == a; });
    Open<ViewA>(nav);
    EXPECT_TRUE(Active(a));
    // The show has begun but its fade has not ended, so the second notification is still to come.
    EXPECT_EQ(events, (std::vector<std::string>{"A.beforeShow"}));
    h->Advance(0.4);
    EXPECT_EQ(events, (std::vector<std::string>{"A.beforeShow", "A.shown"}));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(a->IsOpening());
    a->CloseAsync().Forget();
    h->Advance(0.4);
    EXPECT_EQ(events, (std::vector<std::string>{"A.beforeShow", "A.shown", "A.beforeHidden", "A.hidden"}));
    EXPECT_FALSE(Active(a));
    // The listener refers to a local of this test and has to go before the test returns.
    UINavigation::OnViewOpened.Remove(this);
}

TEST_F(ViewTest, WithoutAnimationAShowAndACloseEndAtOnce) {
    Record(a, "A");
    a->useAnimation = false;
    Open<ViewA>(nav);
    EXPECT_EQ(events, (std::vector<std::string>{"A.beforeShow", "A.shown"}));
    a->CloseAsync().Forget();
    // No frame is stepped after the close, so both of its notifications have to be raised inside
    // the call itself.
    EXPECT_EQ(events, (std::vector<std::string>{"A.beforeShow", "A.shown", "A.beforeHidden", "A.hidden"}));
    EXPECT_FALSE(Active(a));
}

TEST_F(ViewTest, ASecondShowOrCloseWhileOneRunsDoesNothing) {
    Record(a, "A");
    Open<ViewA>(nav);
    // The first show is still fading, so this one returns without raising beforeShow again.
    a->ShowAsync().Forget();
    h->Advance(0.4);
    EXPECT_EQ(Count("A.beforeShow"), 1);
    a->CloseAsync().Forget();
    // The second close meets the first one still running and must not hide the view twice.
    a->CloseAsync().Forget();
    h->Advance(0.4);
    EXPECT_EQ(Count("A.hidden"), 1);
}

TEST_F(ViewTest, TheShowDelayCountsGameTimeAfterTheViewIsActive) {
    Record(a, "A");
    a->showDelay = 0.5f;
    Open<ViewA>(nav);
    EXPECT_TRUE(Active(a));
    // The delay is 0.5. At 0.45 the view is active but untouched, at 0.55 the fade is barely under
    // way, and at 0.85 it has ended.
    h->Advance(0.45);
    EXPECT_NEAR(Alpha(a), 1, 1e-4) << "no transition has prepared it yet";
    h->Advance(0.1);
    EXPECT_LT(Alpha(a), 0.5f) << "the fade has started";
    h->Advance(0.3);
    EXPECT_EQ(Count("A.shown"), 1);
}

TEST_F(ViewTest, TheDimSitsUnderTheTopDimmedViewAndHidesWhenTheLastCloses) {
    // Stacking keeps A open under B, so that both are dimmed at the same time.
    a->openMode = UIOpenPolicy::Stack;
    b->openMode = UIOpenPolicy::Stack;
    Open<ViewA>(nav);
    h->Advance(0.3);
    Open<ViewB>(nav);
    h->Advance(0.3);
    EXPECT_TRUE(DimShown());
    // Directly below B also means above A, so one dim covers every view but the top one.
    EXPECT_EQ(Index(dim), Index(b) - 1);
    EXPECT_EQ(dim->DimmedViews(), (std::vector<UIView*>{a, b}));

    b->CloseAsync().Forget();
    h->Advance(0.3);
    EXPECT_TRUE(DimShown());
    // With B gone the dim drops back to just below A instead of hiding.
    EXPECT_EQ(Index(dim), Index(a) - 1);

    a->CloseAsync().Forget();
    h->Advance(0.3);
    EXPECT_FALSE(DimShown());
    // With no dimmed view left, the dim returns to the bottom of its siblings.
    EXPECT_EQ(Index(dim), 0);
}

TEST_F(ViewTest, ClosingALowerDimmedViewLeavesTheDimUnderTheTopOne) {
    a->openMode = UIOpenPolicy::Stack;
    b->openMode = UIOpenPolicy::Stack;
    Open<ViewA>(nav);
    Open<ViewB>(nav);
    h->Advance(0.3);
    // A is not the top of the dim's list, so its removal must not move the dim or hide it.
    a->CloseAsync().Forget();
    h->Advance(0.3);
    EXPECT_EQ(dim->DimmedViews(), (std::vector<UIView*>{b}));
    EXPECT_EQ(Index(dim), Index(b) - 1);
    EXPECT_TRUE(DimShown());

    // Shown again, a view moves to the top of the dim's stack once.
    dim->Show(b);
    EXPECT_EQ(dim->DimmedViews(), (std::vector<UIView*>{b}));
}

TEST_F(ViewTest, TheDimMovesDirectlyBelowAViewThatLiesUnderIt) {
    // Siblings: Dim, A, B, P; the dim moved to the top, then shown for A.
    eng::GameObject* parent = nav->GetGameObject();
    MakeRect("P", parent, {10, 10});
    // The order becomes A 0, B 1, P 2, Dim 3, and the dim has to end at 0 with A at 1. Taking the
    // dim out from above leaves A's index as it was, whereas taking it out from below lowers A's
    // index by one, so the two directions need different targets.
    dim->GetTransform().SetAsLastSibling();
    a->GetGameObject()->SetActive(true);
    dim->Show(a);
    EXPECT_EQ(Index(dim) + 1, Index(a)) << "nothing may lie between the dim and its view";
}

TEST_F(ViewTest, ATapOnAClosableDimClosesTheViewOnce) {
    Record(a, "A");
    a->closeDimClick = true;
    Open<ViewA>(nav);
    h->Advance(0.4);
    int closedViews = 0;
    UINavigation::OnViewClosed.Add(this, [&](UIView*) { ++closedViews; });
    // The second tap follows at once and must not close the view, or report it closed, a second
    // time.
    TapDim();
    TapDim();
    h->Advance(0.4);
    UINavigation::OnViewClosed.Remove(this);
    EXPECT_EQ(Count("A.hidden"), 1);
    EXPECT_EQ(closedViews, 1);
    EXPECT_FALSE(Active(a));
}

TEST_F(ViewTest, ATapOnADimThatMayNotCloseIsTakenAndDoesNothing) {
    a->closeDimClick = false;
    eng::GameObject* hint = eng::GameObject::Create("Hint", dim->GetGameObject());
    hint->AddComponent<eng::RectTransform>();
    hint->AddComponent<eng::Text>();
    // Something under the dim that would answer a tap.
    eng::RectTransform* under = MakeRect("Under", nav->GetGameObject(), {200, 200});
    // Anchored to the corner at the same 60, 60 that TapDim uses, so the button would be pressed
    // if the dim let the tap through.
    under->SetAnchors({0, 0}, {0, 0});
    under->SetAnchoredPosition({60, 60});
    under->GetGameObject()->AddComponent<eng::Image>();
    auto* button = under->GetGameObject()->AddComponent<eng::Button>();
    int pressed = 0;
    button->OnClick().Add(this, [&] { ++pressed; });
    // The first sibling lies below all others, the dim included.
    under->GetTransform().SetAsFirstSibling();

    Open<ViewA>(nav);
    h->Advance(0.4);
    EXPECT_FALSE(hint->ActiveSelf()) << "the close hint shows only when a tap closes";
    TapDim();
    h->Advance(0.3);
    EXPECT_TRUE(Active(a));
    // The dim takes the tap even when it may not close, so nothing beneath it reacts.
    EXPECT_EQ(pressed, 0);

    a->CloseAsync().Forget();
    h->Advance(0.4);
    b->closeDimClick = true;
    // The same dim now serves a view that a tap may close, so the hint has to come back.
    Open<ViewB>(nav);
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(ViewTest, AViewWithoutADimHidesTheSharedDim) {
    a->openMode = UIOpenPolicy::Stack;
    b->openMode = UIOpenPolicy::Stack;
    b->useDim = false;
    Open<ViewA>(nav);
    h->Advance(0.3);
    ASSERT_TRUE(DimShown());
    Open<ViewB>(nav);
    // The dim hides as soon as B opens, although A is still open beneath it and uses one.
    EXPECT_FALSE(DimShown());
}

TEST_F(ViewTest, ADimTapDuringTheOpenStillEndsTheShowThenCloses) {
    Record(a, "A");
    a->closeDimClick = true;
    Open<ViewA>(nav);
    // A few frames put the tap in the middle of the fade, with no delay set. The show then runs to
    // its end before the close begins.
    h->Step(4);
    TapDim();
    h->Advance(0.5);
    EXPECT_EQ(Count("A.shown"), 1);
    EXPECT_EQ(Count("A.hidden"), 1);
    EXPECT_FALSE(a->IsOpening());
    EXPECT_FALSE(Active(a));
}

TEST_F(ViewTest, ADimTapDuringTheShowDelayCancelsTheShowAndCloses) {
    Record(a, "A");
    a->closeDimClick = true;
    a->showDelay = 0.5f;
    Open<ViewA>(nav);
    // Here the tap falls into the 0.5 delay, before any fade. The show is dropped, so shown is
    // never raised, but the close still runs and raises hidden.
    h->Step(3);
    TapDim();
    h->Advance(0.5);
    EXPECT_TRUE(h->Logs().ContainsExact("[View<1>] ShowAnimationAsync was cancelled"));
    EXPECT_EQ(Count("A.shown"), 0);
    EXPECT_EQ(Count("A.hidden"), 1);
    EXPECT_FALSE(Active(a));
}

TEST_F(ViewTest, AShowCancelledInItsDelayIsUndoneAndTheViewCanBeShownAgain) {
    a->showDelay = 0.5f;
    // Fetches the view without opening it, so that the test can start the show with its own token.
    auto got = Track(nav->GetView<ViewA>());
    h->StepUntil([&] { return got->Done(); }, 10);
    eng::CancellationSource cancel;
    a->ShowAsync(cancel.Token()).Forget();
    h->Step(3);
    // The dim and the pause are already in place during the delay, so a cancelled show has both of
    // them to undo.
    ASSERT_TRUE(DimShown());
    ASSERT_FALSE(TimeController::IsRunning());
    cancel.Cancel();
    h->Step(2);
    EXPECT_FALSE(a->IsOpening());
    EXPECT_FALSE(Active(a));
    EXPECT_FALSE(DimShown());
    EXPECT_TRUE(TimeController::IsRunning());
    // A count left above zero would keep the tick source stopped after later views had closed.
    EXPECT_EQ(UIView::PausingViewCount(), 0);

    Record(a, "A");
    a->ShowAsync().Forget();
    // Covers the 0.5 delay and the fade after it.
    h->Advance(1.0);
    EXPECT_EQ(Count("A.shown"), 1);
    EXPECT_TRUE(Active(a));
}

TEST_F(ViewTest, ACloseCancelledInItsDelayLeavesTheViewOpenAndClosableAgain) {
    Record(a, "A");
    a->hideDelay = 0.5f;
    Open<ViewA>(nav);
    h->Advance(0.4);
    eng::CancellationSource cancel;
    a->CloseAsync(cancel.Token()).Forget();
    h->Step(3);
    cancel.Cancel();
    h->Step(2);
    // If the flag stayed set, the next close would be taken for a second one and ignored.
    EXPECT_FALSE(a->IsClosing());
    EXPECT_TRUE(Active(a));
    a->CloseAsync().Forget();
    h->Advance(1.0);
    EXPECT_EQ(Count("A.hidden"), 1);
}

TEST_F(ViewTest, TheTickSourceStaysPausedWhileAnyPausingViewIsOpen) {
    a->openMode = UIOpenPolicy::Stack;
    b->openMode = UIOpenPolicy::Stack;
    Open<ViewA>(nav);
    Open<ViewB>(nav);
    h->Advance(0.4);
    EXPECT_FALSE(TimeController::IsRunning());
    // Pauses are counted, not flagged: two open views make 2, closing B leaves 1 and the source
    // stays paused, and closing A reaches 0 and resumes it.
    EXPECT_EQ(UIView::PausingViewCount(), 2);
    b->CloseAsync().Forget();
    h->Advance(0.4);
    EXPECT_FALSE(TimeController::IsRunning()) << "A is still open";
    a->CloseAsync().Forget();
    h->Advance(0.4);
    EXPECT_TRUE(TimeController::IsRunning());
    EXPECT_EQ(UIView::PausingViewCount(), 0);
}

TEST_F(ViewTest, ASingleViewReplacedByAnotherKeepsTheTickSourcePausedUntilTheNewOneCloses) {
    // Both ways are needed because without animation the old view closes at once, which could
    // leave a moment with no pausing view open.
    for (bool animate : {true, false}) {
        a->useAnimation = b->useAnimation = animate;
        Open<ViewA>(nav);
        h->Advance(0.4);
        ASSERT_FALSE(TimeController::IsRunning());
        int resumes = 0;
        TimeController::OnResume.Add(this, [&] { ++resumes; });
        // Reset after A has opened, so that only ticks during the change of views are counted.
        frameTicks = 0;
        Open<ViewB>(nav);
        h->Advance(0.6);
        EXPECT_FALSE(Active(a));
        EXPECT_EQ(resumes, 0) << "animate " << animate;
        EXPECT_EQ(frameTicks, 0) << "animate " << animate;
        b->CloseAsync().Forget();
        h->Advance(0.4);
        EXPECT_EQ(resumes, 1) << "animate " << animate;
        EXPECT_TRUE(TimeController::IsRunning());
        // The listener refers to a variable of this round, and the next round adds its own under
        // the same key.
        TimeController::OnResume.Remove(this);
        // The second round must not start with views remembered from the first.
        nav->ClearHistory();
    }
}

TEST_F(ViewTest, ADestroyedOpenViewGivesItsPauseBack) {
    Open<ViewA>(nav);
    h->Advance(0.4);
    ASSERT_FALSE(TimeController::IsRunning());
    // The view is destroyed without a close, so its pause has to be released by the destruction
    // itself.
    eng::GameObject::Destroy(a->GetGameObject());
    h->Step(2);
    EXPECT_TRUE(TimeController::IsRunning());
}

TEST_F(ViewTest, AViewFinishingItsShowReleasesTheButtonLock) {
    // Locked before the opening, so that only the end of the show can have released it.
    uimodule::EventBtn::LockAllBtn();
    Open<ViewA>(nav);
    h->Advance(0.4);
    EXPECT_FALSE(uimodule::EventBtn::IsLocked());
}
