// Safe-area fitting: anchors from the device's safe area, per axis, set at once or tweened, and refitted
// when the safe area or the screen changes.
#include "uimodule/layout/SafeArea.h"
#include "tests/game/uimodule/UiModuleFixture.h"

using namespace uimtest;
using uimodule::SafeArea;

namespace {

// The tests give the platform a screen size and a safe area, let a fitter set a panel's anchors,
// and compare those with the expected fractions. The fitter is configured while inactive because
// it fits as soon as it wakes: at once without animation, over game time with it. Later changes of
// the platform are noticed by a repeating check, so tests wait a little over half a second before
// looking again.
class SafeAreaTest : public UiModuleFixture {
protected:
    void SetUp() override {
        UiModuleFixture::SetUp();
        // The rectangle is position and size: 96 + 2208 = 2304 leaves 96 free at the top of a 2400
        // screen as well, which gives the anchors 0.04 and 0.96.
        eng::Platform::SetSafeArea({0, 96, 1080, 2208});
        eng::Platform::SetScreenSize(1080, 2400);
        panel = MakeRect("Panel", canvas, {0, 0});
        panel->SetAnchors({0, 0}, {1, 1});
    }
    /// A fitter on its own object, woken with the panel as a scene places it.
    SafeArea* Place(bool animate, bool conformX = true, bool conformY = true) {
        // The fitter sits on its own object so that a test can destroy it and keep the panel.
        eng::GameObject* go = eng::GameObject::Create("Fitter");
        go->SetActive(false);
        auto* area = go->AddComponent<SafeArea>();
        area->safePanels.emplace_back(panel);
        area->animateChanges = animate;
        area->conformX = conformX;
        area->conformY = conformY;
        go->SetActive(true);
        return area;
    }
    void ExpectAnchors(eng::Vec2 min, eng::Vec2 max, const char* what = "") {
        EXPECT_NEAR(panel->AnchorMin().x, min.x, 1e-4) << what;
        EXPECT_NEAR(panel->AnchorMin().y, min.y, 1e-4) << what;
        EXPECT_NEAR(panel->AnchorMax().x, max.x, 1e-4) << what;
        EXPECT_NEAR(panel->AnchorMax().y, max.y, 1e-4) << what;
    }

    eng::RectTransform* panel = nullptr;
};

} // namespace

TEST_F(SafeAreaTest, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    struct Case {
        bool conformX, conformY;
        eng::Vec2 min, max;
    };
    eng::Platform::SetSafeArea({40, 96, 1000, 2208});
    const Case cases[] = {
        {true, true, {40 / 1080.0f, 0.04f}, {1040 / 1080.0f, 0.96f}},
        {true, false, {40 / 1080.0f, 0}, {1040 / 1080.0f, 1}},
        {false, true, {0, 0.04f}, {1, 0.96f}},
    };
    for (const Case& c : cases) {
        // The panel is shared by the cases, so it is stretched again; an axis that is switched off
        // would otherwise be judged on anchors from the case before.
        panel->SetAnchors({0, 0}, {1, 1});
        SafeArea* area = Place(false, c.conformX, c.conformY);
        ExpectAnchors(c.min, c.max);
        // A fitter left alive would go on fitting the same panel alongside the next one.
        eng::GameObject::Destroy(area->GetGameObject());
        h->Step();
    }
}

TEST_F(SafeAreaTest, OversizedAreasAreAppliedAndNegativeOnesRefused) {
    eng::Platform::SetSafeArea({0, 0, 1080, 2600});
    Place(false);
    ExpectAnchors({0, 0}, {1, 2600 / 2400.0f}, "above 1 is applied");
    eng::Platform::SetSafeArea({-10, 0, 1080, 2400});
    // The wait lets the check see the new area. Its position is negative, so the anchors of the
    // oversized area stay.
    h->Advance(0.6);
    ExpectAnchors({0, 0}, {1, 2600 / 2400.0f}, "a negative position is refused");
}

TEST_F(SafeAreaTest, TweenedAnchorsReachTheSafeAreaAfterTheDuration) {
    SafeArea* area = Place(true);
    EXPECT_TRUE(area->IsAnimating());
    h->Advance(0.15);
    // At half time an out-quadratic tween has covered 1 - 0.5 x 0.5 = 0.75 of the way, so the
    // anchor is near 0.03, between the two bounds.
    EXPECT_GT(panel->AnchorMin().y, 0.02f) << "out-quadratic: more than half way at half time";
    EXPECT_LT(panel->AnchorMin().y, 0.04f);
    h->Advance(0.2);
    ExpectAnchors({0, 0.04f}, {1, 0.96f});
    EXPECT_FALSE(area->IsAnimating());
}

TEST_F(SafeAreaTest, ARotationIsFittedWithinHalfASecondOfGameTime) {
    Place(false);
    eng::Platform::SetScreenSize(2400, 1080);
    // Turning the screen moves the 96-pixel margins from top and bottom to left and right: 96 /
    // 2400 = 0.04 now applies to x.
    eng::Platform::SetSafeArea({96, 0, 2208, 1080});
    h->Advance(0.55);
    ExpectAnchors({0.04f, 0}, {0.96f, 1});

    eng::Time::SetTimeScale(0);
    eng::Platform::SetScreenSize(1080, 2400);
    eng::Platform::SetSafeArea({0, 96, 1080, 2208});
    h->Advance(2);
    ExpectAnchors({0.04f, 0}, {0.96f, 1}, "no check runs at time scale 0");
    eng::Time::SetTimeScale(1);
    h->Advance(0.55);
    ExpectAnchors({0, 0.04f}, {1, 0.96f});
}

TEST_F(SafeAreaTest, PanelsAreAddedAndRemovedAtRunTime) {
    SafeArea* area = Place(false);
    eng::RectTransform* late = MakeRect("Late", canvas, {0, 0});
    area->AddPanel(late);
    // A panel added later is fitted immediately, without waiting for the next check.
    EXPECT_NEAR(late->AnchorMin().y, 0.04f, 1e-4);
    // Adding null and removing a panel twice must leave the list alone, so one panel remains at
    // the end.
    area->AddPanel(nullptr);
    area->RemovePanel(late);
    area->RemovePanel(late);
    EXPECT_EQ(area->safePanels.size(), 1u);
    eng::Platform::SetSafeArea({0, 0, 1080, 2400});
    h->Advance(0.6);
    // Had the panel still been listed, the full-screen area would have moved this anchor to 0.
    EXPECT_NEAR(late->AnchorMin().y, 0.04f, 1e-4) << "a removed panel keeps its anchors";
    ExpectAnchors({0, 0}, {1, 1});
}

TEST_F(SafeAreaTest, APanelDestroyedMidTweenDoesNotStopTheFitting) {
    SafeArea* area = Place(true);
    h->Step(3);
    eng::GameObject::Destroy(panel->GetGameObject());
    h->Step(2);
    // The tween of a lost panel must not leave the fitter marked as animating.
    EXPECT_FALSE(area->IsAnimating());
}
