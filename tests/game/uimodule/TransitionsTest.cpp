// The twelve transitions through the registry: where each leaves a view when played to its end, killed or
// cancelled part-way, and the registry's rules for shared transition objects and per-view sources.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/tween/TweenManager.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/tween/UITweenSystem.h"

using namespace uimtest;
using uimodule::UITweenSystem;
using uimodule::UITweenType;

namespace {

// The default panel size. A slide's closed position is one full panel width or height from the
// centre, so these values feed both Panel and the expectations in CASES.
constexpr float W = 600, H = 800;
/// The parent canvas's height at the 1080x1920 reference screen.
constexpr float PARENT_H = 1920;

/// The angle about z in (-180, 180].
float ZAngle(const eng::Transform& t) {
    // fmod keeps the sign of its argument, so z may lie anywhere between -360 and 360 and needs a
    // correction on either side. 355 becomes -5, -270 becomes 90, and -180 becomes 180, so a half
    // turn has one form only.
    float z = std::fmod(t.LocalEulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

// One transition's expected lengths and the state its close leaves behind. The open end is not
// stored, since it is the same for every type and ExpectOpenEnd checks it. closedAngle is compared
// with an absolute value, so it says nothing about the direction of the turn.
struct Case {
    UITweenType type;
    float openSeconds;
    float closeSeconds;
    eng::Vec3 closedPosition;
    eng::Vec3 closedScale;
    float closedAngle;
};

// Popup leaves by the parent's height, 1920, while the other vertical slides leave by the panel's
// 800. Modal is the one row whose close is shorter than its open, and Elastic stops at a scale of
// 0.1 in x and y instead of vanishing.
const std::vector<Case> CASES = {
    {UITweenType::None, 0, 0, {0, 0, 0}, {1, 1, 1}, 0},
    {UITweenType::Scale, 0.3f, 0.3f, {0, 0, 0}, {0, 0, 0}, 0},
    {UITweenType::UpDown, 0.4f, 0.4f, {0, H, 0}, {1, 1, 1}, 0},
    {UITweenType::DownUp, 0.4f, 0.4f, {0, -H, 0}, {1, 1, 1}, 0},
    {UITweenType::LeftRight, 0.4f, 0.4f, {W, 0, 0}, {1, 1, 1}, 0},
    {UITweenType::RightLeft, 0.4f, 0.4f, {-W, 0, 0}, {1, 1, 1}, 0},
    {UITweenType::Fade, 0.25f, 0.25f, {0, 0, 0}, {1, 1, 1}, 0},
    {UITweenType::Bounce, 0.5f, 0.5f, {0, 0, 0}, {0, 0, 0}, 0},
    {UITweenType::Modal, 0.4f, 0.3f, {0, 0, 0}, {0, 0, 0}, 5},
    {UITweenType::Popup, 0.5f, 0.5f, {0, -PARENT_H, 0}, {1, 1, 1}, 0},
    {UITweenType::Rotation, 0.5f, 0.5f, {0, 0, 0}, {0, 0, 0}, 180},
    {UITweenType::Elastic, 0.49f, 0.49f, {0, 0, 0}, {0.1f, 0.1f, 1}, 0},
};

// The tests loop over many transitions through the same lines, so `what` is the part of a failure
// message that tells which one failed.
void ExpectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Plays transitions on panels under the fixture's canvas and compares the view's position, scale,
// angle and alpha with a table or with the common rest state. A test starts a call through
// UITweenSystem, wraps it in Track so that its result can be read later, then steps frames by an
// exact number or through Await. Preparation happens inside the call itself, so start values are
// read before any step. The sequence starts moving only after one further frame, the kill step,
// which the frame counts below include.
class TransitionsTest : public UiModuleFixture {
protected:
    eng::RectTransform* Panel(const std::string& name = "Panel", eng::Vec2 size = {W, H}) {
        // No CanvasGroup is added here, so the alpha checks rely on the transition having put one
        // on the view.
        eng::RectTransform* rect = MakeRect(name, canvas, size);
        rect->GetGameObject()->AddComponent<eng::Image>();
        return rect;
    }
    /// Steps until the call is answered, at most `seconds` of frames past its length.
    bool Await(const std::shared_ptr<Outcome<bool>>& out, float seconds = 1) {
        // The ten extra frames cover the kill step and the frame in which the result arrives. The
        // default gives 70 frames, well over the 30 of a half-second transition; 0.1 gives 16. It
        // returns false when the call is still unanswered, so callers assert on it before they
        // read the value.
        return h->StepUntil([&] { return out->Done(); }, int(seconds * 60) + 10);
    }
    // Has to match the id under which the system registers a sequence. KillById with any other
    // string would find nothing, and the open would then finish with true.
    static std::string Id(UITweenType type, eng::RectTransform* rect) {
        return fmt::format("{}_{}", uimodule::ToString(type), rect->GetInstanceID());
    }
    static void ExpectOpenEnd(eng::RectTransform* rect, const std::string& what) {
        eng::Transform& t = rect->GetTransform();
        ExpectNear(t.LocalPosition(), {0, 0, 0}, 0.01f, what + " position");
        ExpectNear(t.LocalScale(), {1, 1, 1}, 0.001f, what + " scale");
        EXPECT_NEAR(ZAngle(t), 0, 0.01f) << what;
        // The CanvasGroup is used without a null check, so this may be called only after a
        // transition has been started on the rect.
        EXPECT_FLOAT_EQ(rect->GetGameObject()->GetComponent<eng::CanvasGroup>()->Alpha(), 1) << what;
    }
};

} // namespace

TEST_F(TransitionsTest, EachTransitionOpensToTheRestStateAndClosesToItsOwnEnd) {
    for (const Case& c : CASES) {
        const std::string what = uimodule::ToString(c.type);
        eng::RectTransform* rect = Panel(what);
        auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, c.type));
        ASSERT_TRUE(Await(open)) << what;
        EXPECT_EQ(open->value, true) << what;
        ExpectOpenEnd(rect, what);

        // The same rect is used without a reset, so the close starts from the open end just
        // checked.
        auto close = Track(UITweenSystem::PlayCloseAnimationAsync(rect, c.type));
        ASSERT_TRUE(Await(close)) << what;
        EXPECT_EQ(close->value, true) << what;
        eng::Transform& t = rect->GetTransform();
        ExpectNear(t.LocalPosition(), c.closedPosition, 0.01f, what + " closed position");
        ExpectNear(t.LocalScale(), c.closedScale, 0.001f, what + " closed scale");
        // A half turn may be reported with either sign, hence the absolute value.
        EXPECT_NEAR(std::fabs(ZAngle(t)), c.closedAngle, 0.05f) << what;
        // Every close ends transparent, even None and those whose position and scale do not
        // change.
        EXPECT_FLOAT_EQ(rect->GetGameObject()->GetComponent<eng::CanvasGroup>()->Alpha(), 0) << what;
        eng::GameObject::Destroy(rect->GetGameObject());
        // The frame lets the destruction take effect before the next case builds its panel.
        h->Step();
    }
}

TEST_F(TransitionsTest, EachTransitionTakesItsStatedTime) {
    for (const Case& c : CASES) {
        if (c.type == UITweenType::None) continue;
        const std::string what = uimodule::ToString(c.type);
        eng::RectTransform* rect = Panel(what);
        // The order matters: the close is timed on a view that the open has already brought to
        // rest.
        for (bool open : {true, false}) {
            const float seconds = open ? c.openSeconds : c.closeSeconds;
            auto call = Track(open ? UITweenSystem::PlayOpenAnimationAsync(rect, c.type)
                                   : UITweenSystem::PlayCloseAnimationAsync(rect, c.type));
            // One frame for the kill step, then the sequence's own length.
            h->Step(int(std::ceil(seconds * 60 - 0.01f)) - 2);
            // For 0.3 s the step above is 18 - 2 = 16 frames, too few for the sequence. Elastic's
            // 0.49 s is 29.4 frames, rounded up to 30, so 28 are stepped. Taking off 0.01 before
            // rounding keeps float noise such as 18.000001 from becoming 19.
            EXPECT_FALSE(call->Done()) << what << (open ? " open" : " close");
            // This brings the total to two frames beyond the rounded length: one for the kill step
            // and one to spare. For 0.3 s that is 20.
            h->Step(4);
            EXPECT_TRUE(call->Done()) << what << (open ? " open" : " close");
        }
        eng::GameObject::Destroy(rect->GetGameObject());
        h->Step();
    }
}

TEST_F(TransitionsTest, ASequenceKilledPartWayEndsTheCallWithFalseAndLeavesTheViewWhereItWas) {
    for (const Case& c : CASES) {
        if (c.type == UITweenType::None) continue;
        const std::string what = uimodule::ToString(c.type);
        eng::RectTransform* rect = Panel(what);
        auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, c.type));
        // One frame for the kill step, then 40 percent of the length. Bounce with 0.5 s gets 1 +
        // 12 frames, so the sequence is under way but far from its end.
        h->Step(1 + int(std::lround(c.openSeconds * 0.4f * 60)));
        ASSERT_FALSE(open->Done()) << what;
        eng::TweenManager::Current()->KillById(Id(c.type, rect));
        // Read straight after the kill and before any frame, so this is the state the kill itself
        // left.
        const eng::Vec3 position = rect->GetTransform().LocalPosition();
        const eng::Vec3 scale = rect->GetTransform().LocalScale();
        ASSERT_TRUE(Await(open, 0.1f)) << what << " waits for a sequence that was killed";
        EXPECT_EQ(open->value, false) << what;
        // Half a second is more than any of these sequences had left, at most 0.3 s, so one that
        // was still playing would have moved the view by now.
        h->Step(30);
        ExpectNear(rect->GetTransform().LocalPosition(), position, 0.001f, what + " stays");
        ExpectNear(rect->GetTransform().LocalScale(), scale, 0.001f, what + " stays");
        // Guards the test itself: if the view had already arrived, staying in place would prove
        // nothing. All four properties are needed because a transition may change only some of
        // them; for Fade, whose closed position and scale equal the rest state, alpha is what
        // tells.
        const bool atRest = eng::Vec3::Distance(position, {0, 0, 0}) < 0.01f &&
                            eng::Vec3::Distance(scale, {1, 1, 1}) < 0.001f &&
                            std::fabs(ZAngle(rect->GetTransform())) < 0.01f &&
                            rect->GetGameObject()->GetComponent<eng::CanvasGroup>()->Alpha() == 1;
        EXPECT_FALSE(atRest) << what << " was still on its way";
        eng::GameObject::Destroy(rect->GetGameObject());
        h->Step();
    }
}

TEST_F(TransitionsTest, DestroyingTheViewMidwayEndsTheCallWithFalse) {
    eng::RectTransform* rect = Panel();
    auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Bounce));
    // About 0.17 s into a sequence of 0.5 s, so the view disappears while its tweens still hold it
    // as their target.
    h->Step(10);
    eng::GameObject::Destroy(rect->GetGameObject());
    ASSERT_TRUE(Await(open, 0.1f));
    EXPECT_EQ(open->value, false);
}

TEST_F(TransitionsTest, ACancelledCallYieldsFalseWhileItsSequencePlaysOn) {
    eng::RectTransform* rect = Panel();
    auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Scale));
    h->Step(6);
    EXPECT_TRUE(UITweenSystem::HasActiveAnimation(rect));
    // Cancels the view's source but does not touch the sequence. The waiting call therefore ends
    // with false while the tweens carry the view on to its open end.
    UITweenSystem::CleanupAnimation(rect);
    EXPECT_FALSE(UITweenSystem::HasActiveAnimation(rect));
    ASSERT_TRUE(Await(open, 0.05f));
    EXPECT_EQ(open->value, false);
    // Longer than what remains of the 0.3 s sequence.
    h->Advance(0.5);
    ExpectOpenEnd(rect, "after the cancel");
    // A clean-up of a view without a source, or of none, changes nothing.
    UITweenSystem::CleanupAnimation(rect);
    UITweenSystem::CleanupAnimation(nullptr);
}

TEST_F(TransitionsTest, ASecondOpenCancelsTheFirstWhichSettlesBeforeTheSecondStarts) {
    eng::RectTransform* rect = Panel();
    auto first = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Bounce));
    // One frame for the kill step and 11 of the sequence's 30, so the first open is still playing
    // when the second one comes.
    h->Step(12);
    auto second = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Bounce));
    // The preparation reset the view, then the kill step completed the first sequence: the second one
    // starts from the open end.
    ExpectOpenEnd(rect, "first completed");
    // The first call hears of its cancellation in this frame. Its value is false although its
    // sequence was completed, because the result follows the cancelled token and not where the
    // view ended.
    h->Step(1);
    EXPECT_TRUE(first->Done());
    EXPECT_EQ(first->value, false);
    ASSERT_TRUE(Await(second));
    EXPECT_EQ(second->value, true);
}

TEST_F(TransitionsTest, ACloseDuringTheOpenSettlesTheOpenFirst) {
    eng::RectTransform* rect = Panel();
    auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::UpDown));
    h->Step(8);
    auto close = Track(UITweenSystem::PlayCloseAnimationAsync(rect, UITweenType::UpDown));
    // This one frame belongs to the close's kill step: it settles the open, and the close has not
    // moved the view yet. The open end can therefore be checked here and would be gone a few
    // frames later.
    h->Step(1);
    EXPECT_EQ(open->value, false);
    ExpectOpenEnd(rect, "the open completed by the close");
    ASSERT_TRUE(Await(close));
    EXPECT_EQ(close->value, true);
    // The close still runs its full way from the rest state, up by one panel height.
    EXPECT_NEAR(rect->GetTransform().LocalPosition().y, H, 0.01f);
}

TEST_F(TransitionsTest, ClosingAViewAnimatesThatViewEvenAfterAnotherWasPreparedByTheSameTransition) {
    eng::RectTransform* a = Panel("A");
    eng::RectTransform* b = Panel("B");
    auto openA = Track(UITweenSystem::PlayOpenAnimationAsync(a, UITweenType::LeftRight));
    ASSERT_TRUE(Await(openA));
    // Both views go through one shared LeftRight object, and B is the last view it prepared. The
    // close below must work on the rect it is given; a transition that remembered its last view
    // would slide B out and leave A in place.
    auto openB = Track(UITweenSystem::PlayOpenAnimationAsync(b, UITweenType::LeftRight));
    ASSERT_TRUE(Await(openB));

    auto closeA = Track(UITweenSystem::PlayCloseAnimationAsync(a, UITweenType::LeftRight));
    ASSERT_TRUE(Await(closeA));
    EXPECT_EQ(closeA->value, true);
    EXPECT_NEAR(a->GetTransform().LocalPosition().x, W, 0.01f);
    EXPECT_FLOAT_EQ(a->GetGameObject()->GetComponent<eng::CanvasGroup>()->Alpha(), 0);
    ExpectOpenEnd(b, "B is not touched");
}

TEST_F(TransitionsTest, AnUnknownTypeFallsBackToTheInstantTransition) {
    eng::RectTransform* rect = Panel();
    // The cast gives a value outside the twelve types in CASES. The lookup must not fail on it:
    // the call still answers true, and the number appears in the log line.
    auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType(12)));
    ASSERT_TRUE(Await(open));
    EXPECT_EQ(open->value, true);
    EXPECT_TRUE(
        h->Logs().ContainsExact("[UITweenSystem] 정의되지 않은 Tween 타입입니다: 12. None으로 대체합니다."));
    ExpectOpenEnd(rect, "instant");
}

TEST_F(TransitionsTest, AViewWithoutAnAlphaGroupGetsOneAndOpens) {
    eng::RectTransform* rect = Panel();
    ASSERT_EQ(rect->GetGameObject()->GetComponent<eng::CanvasGroup>(), nullptr);
    auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Fade));
    ASSERT_NE(rect->GetGameObject()->GetComponent<eng::CanvasGroup>(), nullptr);
    // No frame has run yet, so the group was added and made transparent inside the call. A view
    // opened this way is not drawn opaque for a frame before its fade begins.
    EXPECT_FLOAT_EQ(rect->GetGameObject()->GetComponent<eng::CanvasGroup>()->Alpha(), 0);
    ASSERT_TRUE(Await(open));
    EXPECT_EQ(open->value, true);
}

TEST_F(TransitionsTest, AnInactiveViewIsNotResetAndItsOpenFails) {
    eng::RectTransform* rect = Panel();
    // A position away from the origin, so that a reset to any start or rest position would show.
    rect->GetTransform().SetLocalPosition({30, 40, 0});
    rect->GetGameObject()->SetActive(false);
    auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::UpDown));
    ASSERT_TRUE(Await(open));
    EXPECT_EQ(open->value, false);
    EXPECT_TRUE(h->Logs().Contains("[UpDown] the view's object is not active"));
    ExpectNear(rect->GetTransform().LocalPosition(), {30, 40, 0}, 0.001f, "kept");
    // The preparation stops short of the position only: the group is still added and set to
    // transparent for an inactive view.
    EXPECT_FLOAT_EQ(rect->GetGameObject()->GetComponent<eng::CanvasGroup>()->Alpha(), 0);
}

TEST_F(TransitionsTest, NoViewIsAnErrorAndFalse) {
    for (bool open : {true, false}) {
        auto call = Track(open ? UITweenSystem::PlayOpenAnimationAsync(nullptr, UITweenType::Scale)
                               : UITweenSystem::PlayCloseAnimationAsync(nullptr, UITweenType::Scale));
        ASSERT_TRUE(Await(call));
        // The null view is answered with a plain false. An exception would set failed in the
        // outcome and leave value empty.
        EXPECT_EQ(call->value, false);
    }
    EXPECT_TRUE(h->Logs().ContainsExact("[UITweenSystem] PlayOpenAnimationAsync: viewRect is null"));
    EXPECT_TRUE(h->Logs().ContainsExact("[UITweenSystem] PlayCloseAnimationAsync: viewRect is null"));
}

TEST_F(TransitionsTest, SlidesWithoutASizeUseTheScreenHeightOrOnlyFade) {
    struct SizeCase {
        UITweenType type;
        eng::Vec2 size;
        eng::Vec3 start;
    };
    // Each row sets to zero the dimension its slide would measure. UpDown and DownUp then fall
    // back to the screen height of 1920. LeftRight without a width and Popup without a height
    // start at the centre, so only their fade remains.
    const SizeCase cases[] = {
        {UITweenType::UpDown, {W, 0}, {0, 1920, 0}},
        {UITweenType::DownUp, {W, 0}, {0, -1920, 0}},
        {UITweenType::LeftRight, {0, H}, {0, 0, 0}},
        {UITweenType::Popup, {W, 0}, {0, 0, 0}},
    };
    for (const SizeCase& c : cases) {
        const std::string what = uimodule::ToString(c.type);
        eng::RectTransform* rect = Panel(what, c.size);
        auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, c.type));
        // Read before any step, which makes it the prepared start position and not a point on the
        // way.
        ExpectNear(rect->GetTransform().LocalPosition(), c.start, 0.01f, what + " start");
        ASSERT_TRUE(Await(open));
        EXPECT_EQ(open->value, true) << what;
        eng::GameObject::Destroy(rect->GetGameObject());
        h->Step();
    }
}

TEST_F(TransitionsTest, StepsInsideTheSequences) {
    // Scale's close is transparent after 0.09 s while it still shrinks.
    eng::RectTransform* rect = Panel();
    auto open = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Scale));
    ASSERT_TRUE(Await(open));
    auto close = Track(UITweenSystem::PlayCloseAnimationAsync(rect, UITweenType::Scale));
    // One frame for the kill step and 7 of the sequence, about 0.117 s, which is past the 0.09 s
    // fade but well inside the 0.3 s shrink.
    h->Step(1 + 7);
    EXPECT_FLOAT_EQ(rect->GetGameObject()->GetComponent<eng::CanvasGroup>()->Alpha(), 0);
    EXPECT_GT(rect->GetTransform().LocalScale().x, 0.3f);
    ASSERT_TRUE(Await(close));

    // Elastic opens with a stretch: wide and flat after the first beat.
    auto elastic = Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Elastic));
    // The start scale is already set when the call returns, before the sequence has moved
    // anything.
    EXPECT_FLOAT_EQ(rect->GetTransform().LocalScale().x, 0.1f);
    // Ten frames of the sequence, about 0.17 s, are enough to be in the stretch, where x is above
    // its final 1 and y below it.
    h->Step(1 + 10);
    EXPECT_GT(rect->GetTransform().LocalScale().x, 1.3f);
    EXPECT_LT(rect->GetTransform().LocalScale().y, 0.8f);
    ASSERT_TRUE(Await(elastic));

    // Bounce overshoots to 1.2 at 0.2 s.
    Track(UITweenSystem::PlayOpenAnimationAsync(rect, UITweenType::Bounce));
    // The 12 frames after the kill step are the 0.2 s at which the peak is reached; a miscount by
    // a few frames would read a lower scale. The outcome is not kept, which is fine because the
    // watching task holds its own share of it.
    h->Step(1 + 12);
    EXPECT_NEAR(rect->GetTransform().LocalScale().x, 1.2f, 0.02f);
}
