/*
 * Drives a scroll view with injected touches and checks where its content ends up and which
 * pointer events the item inside still receives. SetUp builds the view, content and button, and
 * Drag plays a gesture frame by frame, since input takes effect when Step runs. The content's
 * anchored y is the scroll offset: 0 at the top and 1500 - 600 = 900 at the bottom. Dragging the
 * finger up raises it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// Sits beside the Button on the same object and records press and release separately from clicks.
// The handlers use log unchecked, so it must be set before the first touch.
struct Probe : Component, IPointerDownHandler, IPointerUpHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
};

/// A 400x600 view at (100, 100) scrolling a 400x1500 content vertically; the content starts top-aligned.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* view = MakeImage("Scroll", canvas, {100, 100, 400, 600});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* contentGo = GameObject::Create("Content", view);
        content = contentGo->AddComponent<RectTransform>();
        // Anchoring to the view's top edge with the pivot at the content's top-left makes anchored
        // y the distance scrolled. The zero width delta keeps the content as wide as the view,
        // leaving no horizontal range.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({0, 1500});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        GameObject* buttonGo = MakeImage("Item", contentGo, {50, 1300, 300, 100});
        button = buttonGo->AddComponent<Button>();
        button->OnClick().Add(this, [this] { ++clicks; });
        buttonGo->AddComponent<Probe>()->log = &log;
    }

    /// Presses at from, moves in steps (one frame each), releases at the end.
    void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        // The press gets a frame of its own, so it is handled before any movement arrives.
        Input::InjectTouchDown(1, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectTouchMove(1, Vec2::Lerp(from, to, float(i) / float(steps)));
            Step();
        }
        // With release false, touch 1 stays down and the caller must inject the release itself.
        if (release) {
            Input::InjectTouchUp(1, to);
            Step();
        }
    }
    float ContentY() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<std::string> log;
};

} // namespace

TEST_F(ScrollRectTest, NormalizedPositionVerticalOneIsTopHorizontalZeroIsLeft) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(0);
    // The offset is (1 - position) * 900, so 0 gives 900 and 0.5 gives 450.
    EXPECT_FLOAT_EQ(ContentY(), 900);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentY(), 450);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(ContentY(), 0);
}

TEST_F(ScrollRectTest, DragPastTenPixelsSuppressesTheChildClickButDownAndUpStillArrive) {
    // The item's top is 100 px below the view's top (screen y 700): its centre is at y 550.
    Vec2 onItem{300, 550};
    // Nine pixels stay under the drag threshold, so this counts as a click and the content stays
    // put for the second gesture.
    Drag(onItem, onItem + Vec2{0, 9}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    log.clear();
    // The steps reach 4, 8 and 12 pixels, so the threshold is crossed only in the last one.
    Drag(onItem, onItem + Vec2{0, 12}, 3, false);
    // The drag took over: the child was released when it started.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(scroll->IsDragging());
    Input::InjectTouchUp(1, onItem + Vec2{0, 12});
    Step();
    EXPECT_EQ(clicks, 1);
    // Releasing the finger must not send the child a second "up", since it got one when the drag
    // began.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, ClampedMovementStopsAtTheEnds) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetInertia(false);
    // The pull is 1700 pixels against a range of 900, so only clamping can leave the content at
    // exactly 900. Inertia is off so that nothing moves after release.
    Drag({300, 200}, {300, 1900}, 10);
    EXPECT_FLOAT_EQ(ContentY(), 900);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    Drag({300, 690}, {300, -1100}, 10);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, ElasticOverscrollRubberBandsAndSpringsBack) {
    scroll->SetInertia(false);
    // The finger stays down so that the stretched offset can be read before the spring pulls it
    // back.
    Drag({300, 600}, {300, 300}, 6, false);
    // Pulled 300 px past the top: the content moves less, the wrong way.
    EXPECT_LT(ContentY(), 0);
    EXPECT_GT(ContentY(), -300);
    Input::InjectTouchUp(1, {300, 300});
    Step(60);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCoastsAfterReleaseAndStopMovementHalts) {
    // The 300 pixel pull ends well inside the range, so what moves the content after release is
    // inertia, not the elastic spring.
    Drag({300, 200}, {300, 500}, 5);
    float released = ContentY();
    EXPECT_GT(scroll->Velocity().y, 0);
    Step(3);
    float coasted = ContentY();
    EXPECT_GT(coasted, released);
    scroll->StopMovement();
    Step(3);
    EXPECT_FLOAT_EQ(ContentY(), coasted);
}

TEST_F(ScrollRectTest, DisabledAxisAndDisabledScrollDoNotMove) {
    // This starts at y 400, below the item, which spans 500 to 600. The one click counted later
    // therefore comes from the second gesture.
    Drag({300, 400}, {100, 400}, 4);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);

    // Disabled, it takes no drag, so a long move over the item still clicks it.
    scroll->SetEnabled(false);
    Drag({300, 550}, {300, 580}, 3);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, ValueChangedReportsTheNormalizedPosition) {
    std::vector<Vec2> seen;
    scroll->OnValueChanged().Add(this, [&](Vec2 p) { seen.push_back(p); });
    Step();
    scroll->SetVerticalNormalizedPosition(0.25f);
    Step();
    // The two frames bring a single event, for the new position; the idle first frame reports
    // nothing. ASSERT guards the index below.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 0.25f, 1e-4f);
}
