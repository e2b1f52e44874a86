// The guarded tween helpers offered to the module's users.
#include <stdexcept>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/tween/TweenExtensions.h"

using namespace uimtest;
using uimodule::TweenExtensions;

namespace {

// Runs the guarded helpers on a plain rect that moves along x, so that the position shows whether
// a tween finished, stopped half way or never started. MoveTo supplies the setup that the
// AnimateSafely calls fill their sequence with, while other tests create tweens directly and hand
// them to the helpers.
class TweenExtensionsTest : public UiModuleFixture {
protected:
    eng::RectTransform* Panel() { return MakeRect("Panel", canvas, {100, 100}); }
    static TweenExtensions::Setup MoveTo(eng::RectTransform* rect, float x) {
        // Captures by value because the setup is called after MoveTo has returned; references to
        // its parameters would dangle.
        return [rect, x](const eng::SequenceHandle& s) {
            s.Append(eng::Tweens::LocalMoveX(rect->GetTransform(), x, 0.2f));
        };
    }
};

} // namespace

TEST_F(TweenExtensionsTest, AnimateSafelyRunsItsCompletionOnceEvenWhenItThrows) {
    eng::RectTransform* rect = Panel();
    int calls = 0;
    eng::SequenceHandle s = TweenExtensions::AnimateSafely(rect, MoveTo(rect, 50), [&] {
        // Counted before the throw, so a helper that ran the callback again after the failure
        // would show as 2. The 0.3 s below leave time for that after the 0.2 s move.
        ++calls;
        throw std::runtime_error("boom");
    });
    EXPECT_TRUE(s.IsActive());
    h->Advance(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h->Logs().ContainsExact("Error in AnimateSafely callback: boom"));
    EXPECT_NEAR(rect->GetTransform().LocalPosition().x, 50, 1e-3);
}

TEST_F(TweenExtensionsTest, AnimateSafelyOnAnInactiveRectCompletesAtOnce) {
    eng::RectTransform* rect = Panel();
    rect->GetGameObject()->SetActive(false);
    int calls = 0;
    eng::SequenceHandle s = TweenExtensions::AnimateSafely(rect, MoveTo(rect, 50), [&] { ++calls; });
    // There is no sequence to wait for, so the completion runs inside the call and no frame is
    // stepped. Code that waits for the completion is not left hanging on a hidden view.
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(calls, 1);
    // A null rect with an empty setup takes the same path and still completes.
    TweenExtensions::AnimateSafely(nullptr, {}, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenExtensionsTest, AwaitedAnimationsEndTrueWhenCompleteAndFalseOtherwise) {
    eng::RectTransform* rect = Panel();
    auto played = Track(TweenExtensions::AnimateSafelyAsync(rect, MoveTo(rect, 50)));
    h->Advance(0.3);
    EXPECT_EQ(played->value, true);

    eng::CancellationSource cancel;
    auto cancelled = Track(TweenExtensions::AnimateSafelyAsync(rect, MoveTo(rect, 0), cancel.Token()));
    // Half of the 0.2 s move, so the cancel comes while the rect is between 50 and 0.
    h->Advance(0.1);
    cancel.Cancel();
    // The waiting task sees the cancellation only when a frame runs.
    h->Step();
    EXPECT_EQ(cancelled->value, false);
    const float stopped = rect->GetTransform().LocalPosition().x;
    h->Advance(0.3);
    EXPECT_FLOAT_EQ(rect->GetTransform().LocalPosition().x, stopped) << "the cancel killed the sequence";

    eng::TweenHandle tween = eng::Tweens::LocalMoveX(rect->GetTransform(), 80, 0.2f);
    auto killed = Track(TweenExtensions::ExecuteAndWaitAsync(tween));
    h->Step(3);
    tween.Kill();
    h->Step();
    EXPECT_EQ(killed->value, false);
    // The tween is already dead when the wait begins. The wait must end with false at once, as no
    // later event would ever finish it.
    auto dead = Track(TweenExtensions::ExecuteAndWaitAsync(tween));
    h->Step();
    EXPECT_EQ(dead->value, false);
}

TEST_F(TweenExtensionsTest, SafeKillCompletesOrLeavesTheTarget) {
    eng::RectTransform* rect = Panel();
    eng::TweenHandle a = eng::Tweens::LocalMoveX(rect->GetTransform(), 100, 1);
    h->Advance(0.2);
    // With true the tween jumps to its end value, 100, although only 0.2 s of its 1 s have passed.
    TweenExtensions::SafeKill(a, true);
    EXPECT_FLOAT_EQ(rect->GetTransform().LocalPosition().x, 100);
    eng::TweenHandle b = eng::Tweens::LocalMoveX(rect->GetTransform(), 0, 1);
    h->Advance(0.2);
    TweenExtensions::SafeKill(b);
    const float x = rect->GetTransform().LocalPosition().x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 100);
    // b was killed half way by the call above. Asking for completion now must not revive it and
    // move the rect on to 0.
    TweenExtensions::SafeKill(b, true);
    EXPECT_FLOAT_EQ(rect->GetTransform().LocalPosition().x, x);

    // A new safe sequence replaces an old one that still plays.
    eng::SequenceHandle old = TweenExtensions::CreateSafeSequence(nullptr, {});
    // A sequence made with no rect and no earlier handle is still a working one that accepts
    // tweens.
    old.Append(eng::Tweens::LocalMoveX(rect->GetTransform(), 300, 1));
    h->Step();
    // Passing the old handle ends that sequence, so two of them never drive the same rect at once.
    eng::SequenceHandle fresh = TweenExtensions::CreateSafeSequence(rect, old);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}
