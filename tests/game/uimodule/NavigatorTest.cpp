// The navigator's placements by open policy, its stacks and history, going back and to the root, and how
// it behaves when requests overlap.
#include <vector>

#include "tests/game/uimodule/UiModuleFixture.h"

using namespace uimtest;
using uimodule::UIDestroyPolicy;
using uimodule::UINavigation;
using uimodule::UIOpenPolicy;
using uimodule::UITweenType;
using uimodule::UIView;

namespace {

// The tests request views, let their transitions play by advancing simulated time, and compare the
// navigator's stack, history, current single view and registrations with which views are active.
// Policies are changed on the views after the navigator is built and before the request that
// should obey them. The stack is listed from the bottom up, and the history holds replaced single
// views, oldest first. Closes run one after another, so a test waits longer when several views
// have to go.
class NavigatorTest : public UiModuleFixture {
protected:
    /// A navigator with views A, B, C and R; A, B and R open as single views, C is stacked. Transitions
    /// are Scale unless `animate` is off.
    UINavigation* Build(bool animate = true) {
        // The callback captures the parameter by reference, so it has to run before this method
        // returns. The tests rely on that too, since they use the view pointers straight after
        // building.
        return MakeNavigator([&](eng::GameObject* root) {
            a = MakeView<ViewA>("A", root, {600, 800}, eng::Color::Hex(0xE57373));
            b = MakeView<ViewB>("B", root, {600, 800}, eng::Color::Hex(0x64B5F6));
            c = MakeView<ViewC>("C", root, {400, 400}, eng::Color::Hex(0x81C784));
            r = MakeView<ViewR>("R", root, {900, 1400}, eng::Color::Hex(0xFFF176));
            c->openMode = UIOpenPolicy::Stack;
            for (UIView* v : std::vector<UIView*>{a, b, c, r}) {
                v->useAnimation = animate;
                v->tweenType = UITweenType::Scale;
                v->useOpenPause = false;
                // Starting inactive means that a view found active later was shown through the
                // navigator.
                v->GetGameObject()->SetActive(false);
            }
        });
    }
    std::vector<UIView*> Stack() const { return nav->ViewStack(); }

    UINavigation* nav = nullptr;
    ViewA* a = nullptr;
    ViewB* b = nullptr;
    ViewC* c = nullptr;
    ViewR* r = nullptr;
};

} // namespace

TEST_F(NavigatorTest, ASingleViewOnAnEmptyStackBecomesTheCurrentView) {
    nav = Build();
    // Being part of the navigator's hierarchy does not count as registered; opening the view does
    // that.
    EXPECT_FALSE(nav->IsRegistered<ViewA>());
    ASSERT_EQ(Open<ViewA>(nav), a);
    h->Advance(0.5);
    EXPECT_TRUE(nav->IsRegistered<ViewA>());
    EXPECT_EQ(nav->CurrentSingleView(), a);
    EXPECT_EQ(Stack(), (std::vector<UIView*>{a}));
    // A view enters the history when another single view replaces it, so the first one leaves it
    // empty.
    EXPECT_TRUE(nav->History().empty());
    EXPECT_FALSE(nav->CanGoBack());
    EXPECT_TRUE(Active(a));
}

TEST_F(NavigatorTest, ASingleViewReplacesTheCurrentOneAndEveryStackedView) {
    nav = Build();
    Open<ViewA>(nav);
    h->Advance(0.5);
    Open<ViewC>(nav);
    h->Advance(0.5);
    EXPECT_EQ(Stack(), (std::vector<UIView*>{a, c}));
    EXPECT_EQ(nav->GetTopView(), c);

    Open<ViewB>(nav);
    // A closes, then C: the closes run one after another.
    h->Advance(1.0);
    EXPECT_EQ(nav->CurrentSingleView(), b);
    EXPECT_EQ(Stack(), (std::vector<UIView*>{b}));
    // C was closed along with A but is not remembered, because it was stacked and going back leads
    // to single views.
    EXPECT_EQ(nav->History(), (std::vector<UIView*>{a}));
    EXPECT_TRUE(nav->CanGoBack());
    EXPECT_FALSE(Active(a));
    EXPECT_FALSE(Active(c));
    EXPECT_FALSE(nav->IsRegistered<ViewA>());
    EXPECT_FALSE(a->IsBeingReplaced()) << "the mark is cleared once the view has closed";
}

TEST_F(NavigatorTest, GoBackShowsThePreviousSingleViewWithoutInitialisingItAgain) {
    nav = Build();
    int initialised = 0;
    // The handler is added before the first opening, so the count of 1 below is that opening's own
    // initialisation.
    a->OnInitialize.Add(this, [&] { ++initialised; });
    Open<ViewA>(nav);
    h->Advance(0.5);
    Open<ViewB>(nav);
    h->Advance(0.6);
    ASSERT_EQ(initialised, 1);

    nav->GoBack();
    h->Advance(0.8);
    // Going back shows the existing view with the state it had; a second initialisation would
    // raise the count to 2.
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(Active(a));
    EXPECT_FALSE(Active(b));
    EXPECT_EQ(nav->CurrentSingleView(), a);
    EXPECT_EQ(Stack(), (std::vector<UIView*>{a}));
    EXPECT_TRUE(nav->IsRegistered<ViewA>());
    EXPECT_FALSE(nav->IsRegistered<ViewB>());
    EXPECT_TRUE(nav->History().empty()) << "the view going back is not put into the history";

    // With an empty history, going back closes the current view and shows nothing.
    nav->GoBack();
    h->Advance(0.5);
    EXPECT_FALSE(Active(a));
    EXPECT_EQ(nav->CurrentSingleView(), nullptr);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(NavigatorTest, StackAndIgnorePolicies) {
    nav = Build();
    Open<ViewA>(nav);
    h->Advance(0.5);
    Open<ViewC>(nav);
    h->Advance(0.5);
    Open<ViewC>(nav);
    h->Advance(0.5);
    EXPECT_EQ(Stack(), (std::vector<UIView*>{a, c})) << "a stacked view is pushed once";

    b->openMode = UIOpenPolicy::Ignore;
    Open<ViewB>(nav);
    h->Advance(0.5);
    // An ignored view is shown and registered, but it stays outside the stack and does not become
    // the top or the current view.
    EXPECT_TRUE(nav->IsRegistered<ViewB>());
    EXPECT_TRUE(Active(b));
    EXPECT_EQ(Stack(), (std::vector<UIView*>{a, c}));
    EXPECT_EQ(nav->GetTopView(), c);
    EXPECT_EQ(nav->CurrentSingleView(), a);
}

TEST_F(NavigatorTest, AnUnknownOpenPolicyPlacesASingleViewWithAnError) {
    nav = Build();
    // The cast makes a value the navigator has no placement for. The view must still open, and the
    // number is reported in the log.
    a->openMode = UIOpenPolicy(3);
    Open<ViewA>(nav);
    h->Advance(0.5);
    EXPECT_EQ(nav->CurrentSingleView(), a);
    EXPECT_TRUE(h->Logs().ContainsExact("[UIManager] Unknown UI open mode: 3"));
}

TEST_F(NavigatorTest, GoToRootClosesEverythingAboveTheBottomAndShowsItAgain) {
    nav = Build();
    Open<ViewR>(nav);
    h->Advance(0.5);
    int rootShows = 0;
    // R has already been shown, so the handler counts just the times it is shown again.
    r->OnViewShown.Add(this, [&] { ++rootShows; });
    nav->GoToRoot();
    h->Advance(0.5);
    EXPECT_EQ(rootShows, 0) << "with only the root there is nothing to do";

    // As a single view A would replace R and leave no root beneath it, so it is stacked here.
    a->openMode = UIOpenPolicy::Stack;
    Open<ViewA>(nav);
    h->Advance(0.5);
    Open<ViewC>(nav);
    h->Advance(0.5);
    ASSERT_EQ(Stack(), (std::vector<UIView*>{r, a, c}));
    std::vector<UIView*> closed;
    // The event is static and outlives this test, while the handler writes to a local vector. It
    // must be removed before the test returns.
    UINavigation::OnViewClosed.Add(this, [&](UIView* v) { closed.push_back(v); });
    nav->GoToRoot();
    h->Advance(1.0);
    UINavigation::OnViewClosed.Remove(this);
    // Views close from the top down, so C comes before A, and the root is not among them.
    EXPECT_EQ(closed, (std::vector<UIView*>{c, a}));
    EXPECT_EQ(Stack(), (std::vector<UIView*>{r}));
    EXPECT_EQ(nav->CurrentSingleView(), r);
    // The root was never closed, yet it is shown once more when the views above it have gone.
    EXPECT_EQ(rootShows, 1);
    EXPECT_TRUE(Active(r));
}

TEST_F(NavigatorTest, CloseToViewRootStackStopsAtTheClassOrClosesEverything) {
    nav = Build();
    a->openMode = UIOpenPolicy::Stack;
    b->openMode = UIOpenPolicy::Stack;
    Open<ViewR>(nav);
    Open<ViewA>(nav);
    Open<ViewB>(nav);
    h->Advance(0.5);
    // The three openings share one wait, and the stack still keeps the order of the requests.
    ASSERT_EQ(Stack(), (std::vector<UIView*>{r, a, b}));
    // The named class is where the closing stops: A itself stays open and just B goes.
    nav->CloseToViewRootStack<ViewA>();
    h->Advance(0.5);
    EXPECT_EQ(Stack(), (std::vector<UIView*>{r, a}));
    EXPECT_FALSE(Active(b));

    // C is not in the stack, so nothing stops the closing and even the bottom view R goes. The
    // longer wait covers two closes in a row.
    nav->CloseToViewRootStack<ViewC>();
    h->Advance(1.0);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Active(a));
    EXPECT_FALSE(Active(r));
    EXPECT_EQ(nav->CurrentSingleView(), nullptr);
}

TEST_F(NavigatorTest, CloseAllEmptiesEverything) {
    nav = Build();
    c->openMode = UIOpenPolicy::Stack;
    Open<ViewA>(nav);
    h->Advance(0.5);
    // B replaces A and puts it into the history, so the closing below also has to drop a
    // remembered view without showing it.
    Open<ViewB>(nav);
    Open<ViewC>(nav);
    h->Advance(0.6);
    auto done = Track(nav->CloseAll());
    // The closes take time, so the test steps until the tracked task has finished, for at most 120
    // steps.
    ASSERT_TRUE(h->StepUntil([&] { return done->Done(); }, 120));
    EXPECT_EQ(done->value, true);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(nav->History().empty());
    EXPECT_EQ(nav->CurrentSingleView(), nullptr);
    EXPECT_FALSE(nav->IsRegistered<ViewB>());
    EXPECT_FALSE(nav->IsRegistered<ViewC>());
    EXPECT_FALSE(Active(b));
    EXPECT_FALSE(Active(c));
}

TEST_F(NavigatorTest, AViewClosedWithDestroyIsNotGivenOutAgain) {
    // Without transitions a close is over within a couple of steps, so this test steps instead of
    // advancing seconds.
    nav = Build(false);
    a->closeMode = UIDestroyPolicy::Destroy;
    Open<ViewA>(nav);
    h->Step(2);
    a->CloseAsync().Forget();
    h->Step(2);
    auto again = Track(nav->GetView<ViewA>());
    h->Step(2);
    ASSERT_TRUE(again->Done());
    // The class was known to the navigator, so the request completes with null instead of failing
    // as it does for a class without a view.
    EXPECT_EQ(again->value, nullptr);
}

TEST_F(NavigatorTest, RequestsForClassesItDoesNotKnow) {
    nav = Build();
    // A class without a view registered fails the request; a class that is not a view gives none.
    auto missing = Track(nav->GetView<View<99>>());
    h->Step(2);
    EXPECT_TRUE(missing->failed);
    auto notAView = Track(nav->GetView(uimodule::ViewType::Of<int>()));
    h->Step(2);
    ASSERT_TRUE(notAView->Done());
    EXPECT_EQ(notAView->value, nullptr);
    EXPECT_FALSE(nav->IsActive(uimodule::ViewType::Of<int>()));

    // A view registered later is found.
    View<99>* late = MakeView<View<99>>("Late", nav->GetGameObject());
    // Creating the view under the navigator is not enough; this call makes it known. The failed
    // request for the same class must not block the new one.
    UINavigation::DynamicViewRegister(late);
    auto found = Track(nav->GetView<View<99>>());
    h->Step(3);
    EXPECT_EQ(found->value, late);
    EXPECT_EQ(nav->GetExistView<View<99>>(), late);
}

TEST_F(NavigatorTest, TwoSingleRequestsInOneFrameLeaveOneCurrentView) {
    nav = Build();
    Open<ViewR>(nav);
    h->Advance(0.5);
    // Both requests are answered before either placement has closed anything.
    auto gotA = Track(nav->GetView<ViewA>());
    auto gotB = Track(nav->GetView<ViewB>());
    // Waiting for both answers before showing either view makes the two placements overlap.
    h->StepUntil([&] { return gotA->Done() && gotB->Done(); }, 10);
    ASSERT_EQ(gotA->value, a);
    ASSERT_EQ(gotB->value, b);
    a->ShowAsync().Forget();
    b->ShowAsync().Forget();
    // R and A both have to close before B is alone, so the wait covers more than one transition.
    h->Advance(1.5);

    EXPECT_EQ(nav->CurrentSingleView(), b);
    EXPECT_EQ(Stack(), (std::vector<UIView*>{b}));
    EXPECT_TRUE(Active(b));
    EXPECT_FALSE(Active(a)) << "the first request's view is replaced by the second";
    EXPECT_FALSE(Active(r));
    EXPECT_FALSE(nav->IsRegistered<ViewA>());
    // A was current just until the second request, yet it is remembered like any replaced single
    // view, after R.
    EXPECT_EQ(nav->History(), (std::vector<UIView*>{r, a}));
}

TEST_F(NavigatorTest, AViewRequestedAgainWhileItClosesStaysOpen) {
    nav = Build();
    Open<ViewA>(nav);
    h->Advance(0.5);
    a->CloseAsync().Forget();
    h->Advance(0.1);
    // This guards the timing: if the close were already over, the request below would test an
    // ordinary opening.
    ASSERT_TRUE(a->IsClosing());
    // The request has to call off the running close. Otherwise its end would deactivate the view
    // and remove its registration after the view had been given out.
    Open<ViewA>(nav);
    h->Advance(0.6);
    EXPECT_TRUE(Active(a));
    EXPECT_TRUE(nav->IsRegistered<ViewA>());
    EXPECT_EQ(nav->CurrentSingleView(), a);
    EXPECT_FALSE(a->IsClosing());
    // Full alpha shows that the interrupted closing transition has not left the view half faded.
    EXPECT_NEAR(Alpha(a), 1, 1e-4);
}

TEST_F(NavigatorTest, PreloadKeepsATemplateOnceAndOnlyWhenItExists) {
    nav = Build();
    // The two calls differ in the name alone, and that name decides whether a template is kept
    // under the class.
    nav->PreloadUI<ViewA>("NoSuchTemplate");
    EXPECT_FALSE(nav->HasTemplate(typeid(ViewA)));
    nav->PreloadUI<ViewA>("EventSystem");
    EXPECT_TRUE(nav->HasTemplate(typeid(ViewA)));
}
