/*
 * Ends tweens in many ways (by handle, target or id, through a linked or freed object, from inside
 * their own callbacks, by removing the manager) and checks which callbacks fire, in which order,
 * and what value is left. `Logged` records callback names in the fixture's `events`, and comparing
 * that whole list catches a missing, repeated or misplaced call. Most subjects run linearly from 0
 * to 10 in one second, so a step of 0.25 moves them by 2.5. A handle may outlive its tween, and
 * calls through it are then expected to do nothing.
 */
#include "TweenFixture.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace eng::test {
namespace {

class TweenControl : public TweenFixture {
protected:
    /// A 0 -> 10 linear tween over 1 s that logs its callbacks into `events`.
    TweenHandle Logged(float& x, const std::string& name = "t") {
        // `name` is captured by value because the callbacks run after the argument is gone.
        return FloatTo(x, 10, 1)
            .OnStart([this, name] { events.push_back(name + ".start"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); })
            .OnKill([this, name] { events.push_back(name + ".kill"); });
    }
};

// One way of ending a tween: `end` is applied a quarter of the way through, and the value, events
// and liveness listed must hold right after it. Value and events must also survive a further step.
struct EndCase {
    const char* name;
    bool autoKill;
    std::function<void(TweenHandle)> end;
    float value;
    std::vector<std::string> events;
    bool aliveAfter;
};

// Combines both bases so that a parameterised test has `Logged` as well as `GetParam`.
class TweenEnding : public TweenControl, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEnding, CallbacksAndFinalValue) {
    const EndCase& c = GetParam();
    float x = 0;
    TweenHandle h = Logged(x).SetAutoKill(c.autoKill);
    // Fires the start callback and moves x to 2.5, so every case begins from a running tween.
    Step(0.25);
    c.end(h);
    EXPECT_FLOAT_EQ(x, c.value);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(h.IsActive(), c.aliveAfter);
    // Matters most for the case without auto-kill: its tween is still active, yet must neither
    // move nor complete again.
    Step(0.25);
    EXPECT_FLOAT_EQ(x, c.value) << "nothing moves after the end";
    EXPECT_EQ(events, c.events);
}

// A plain kill leaves x at 2.5 and skips the complete callback. Completing jumps to 10 and fires
// complete before kill, and with auto-kill off the kill callback does not come at all.
INSTANTIATE_TEST_SUITE_P(
    Ends, TweenEnding,
    ::testing::Values(
        EndCase{"Kill", true, [](TweenHandle h) { h.Kill(); }, 2.5f, {"t.start", "t.kill"}, false},
        EndCase{"KillCompleting",
                true,
                [](TweenHandle h) { h.Kill(true); },
                10,
                {"t.start", "t.complete", "t.kill"},
                false},
        EndCase{"Complete",
                true,
                [](TweenHandle h) { h.Complete(); },
                10,
                {"t.start", "t.complete", "t.kill"},
                false},
        EndCase{"CompleteWithoutAutoKill",
                false,
                [](TweenHandle h) { h.Complete(); },
                10,
                {"t.start", "t.complete"},
                true},
        EndCase{"KillTwice",
                true,
                [](TweenHandle h) {
                    h.Kill();
                    // Asks for completion, but the tween has already ended, so x stays at 2.5 and
                    // no complete event appears.
                    h.Kill(true);
                },
                2.5f,
                {"t.start", "t.kill"},
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenControl, CompleteBeforeTheFirstStepRunsTheWholeTween) {
    float x = 3;
    // Neither the delay nor the start has been processed yet, so completing has to skip the delay
    // and still fire the start callback before the complete one.
    Logged(x).SetDelay(1).Complete();
    EXPECT_EQ(x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.complete", "t.kill"}));
}

TEST_F(TweenControl, KillFromInsideOnUpdateStopsAtThatStep) {
    float x = 0;
    int updates = 0;
    TweenHandle h = Logged(x);
    h.OnUpdate([&] {
        // The second update comes at 0.5 s, which fixes x at 5; the two remaining steps must not
        // reach the tween.
        if (++updates == 2) h.Kill();
    });
    Steps(4, 0.25);
    EXPECT_EQ(updates, 2);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.kill"}));
}

TEST_F(TweenControl, ControlCallsInsideOnCompleteFireNothingTwice) {
    float x = 0;
    TweenHandle h = Logged(x);
    // Replaces the complete callback set by `Logged`, so it records the event itself. The calls
    // that follow run while the tween is already completing and must not trigger another complete
    // or a second kill.
    h.OnComplete([&] {
        events.push_back("t.complete");
        h.Complete();
        h.Kill(true);
        h.Kill();
    });
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.complete", "t.kill"}));
}

TEST_F(TweenControl, CompleteFromInsideOnUpdateCompletesOnce) {
    float x = 0;
    int updates = 0;
    TweenHandle h = Logged(x);
    h.OnUpdate([&] {
        ++updates;
        // Jumps from 2.5 to the end inside the callback. The jump must not call the update
        // callback again, or it would re-enter itself.
        h.Complete();
    });
    Step(0.25);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.complete", "t.kill"}));
}

TEST_F(TweenControl, RestartFromOnCompleteKeepsItAlive) {
    float x = 0;
    int completes = 0;
    TweenHandle h = FloatTo(x, 10, 0.5f);
    h.OnComplete([&] {
        // Only the first completion restarts; otherwise the tween would never end. The restart has
        // to win over the auto-kill that normally follows this callback.
        if (++completes == 1) h.Restart();
    });
    Step(0.5);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(x, 0) << "restart rewinds to the start value";
    Step(0.25);
    EXPECT_FLOAT_EQ(x, 5);
    Step(0.25);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenControl, PausePlayAndRestartWithDelay) {
    float x = 0;
    TweenHandle h = FloatTo(x, 10, 1).SetDelay(0.25f);
    // The first step is used up by the delay, and the second moves x by 2.5.
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(x, 2.5f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    // Time spent paused is not caught up later: after Play, one step leads from 2.5 to 5, not
    // further.
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(x, 2.5f);
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    Step(0.25);
    EXPECT_FLOAT_EQ(x, 5);
    h.Restart();
    EXPECT_EQ(x, 0);
    Step(0.25); // the delay again
    EXPECT_EQ(x, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenControl, KillAndCompleteByTargetAndId) {
    // Only the addresses of these two serve, as identities for the tweens to share; their values
    // play no part.
    int targetA = 0, targetB = 0;
    float a1 = 0, a2 = 0, b = 0, s = 0, n = 0;
    TweenHandle ha1 = FloatTo(a1, 10, 1).SetTarget(&targetA);
    TweenHandle ha2 = FloatTo(a2, 10, 1).SetTarget(&targetA);
    TweenHandle hb = FloatTo(b, 10, 1).SetTarget(&targetB);
    TweenHandle hs = FloatTo(s, 10, 1).SetId("popup");
    TweenHandle hn = FloatTo(n, 10, 1).SetId(7);
    Step(0.25);
    EXPECT_EQ(tweens->KillByTarget(&targetA), 2);
    EXPECT_FALSE(ha1.IsActive());
    EXPECT_FALSE(ha2.IsActive());
    EXPECT_FLOAT_EQ(a1, 2.5f) << "killed without completing";
    EXPECT_TRUE(hb.IsActive());
    // An id that no tween carries gives a count of 0 and leaves the rest running.
    EXPECT_EQ(tweens->KillById("other"), 0);
    EXPECT_EQ(tweens->KillById(7), 1);
    EXPECT_FALSE(hn.IsActive());
    // The flag completes before killing, so s jumps to 10, whereas n, killed without it, stays at
    // 2.5.
    EXPECT_EQ(tweens->KillById("popup", true), 1);
    EXPECT_FALSE(hs.IsActive());
    EXPECT_EQ(s, 10);
    EXPECT_FLOAT_EQ(n, 2.5f);
    EXPECT_EQ(tweens->CompleteByTarget(&targetB), 1);
    EXPECT_EQ(b, 10);
    // Completing b was enough to remove it too, because auto-kill is on by default.
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenControl, KillByTargetFromInsideOneOfItsTweens) {
    int target = 0;
    float x[4] = {};
    std::vector<TweenHandle> handles;
    for (float& v : x)
        handles.push_back(FloatTo(v, 10, 1).SetTarget(&target));
    int kills = 0;
    for (auto& h : handles)
        h.OnKill([&] { ++kills; });
    // Kills the whole group, itself included, while the manager is in the middle of stepping that
    // group.
    handles[1].OnUpdate([&] { tweens->KillByTarget(&target); });
    // Tweens step in creation order: x[0] and x[1] reach 2.5, then the callback of the second
    // kills all four before the third has moved. Each kill callback must still run just once.
    Step(0.25);
    EXPECT_EQ(kills, 4);
    EXPECT_FLOAT_EQ(x[0], 2.5f);
    EXPECT_FLOAT_EQ(x[1], 2.5f);
    EXPECT_EQ(x[2], 0) << "killed before its turn in the step";
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenControl, LinkedObjectDestroyedOrDisabled) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    float xa = 0, xb = 0, xc = 0;
    // With no behaviour given, the link reacts to destruction only, which is what `hc` relies on
    // below.
    TweenHandle ha = FloatTo(xa, 10, 1).SetLink(a);
    TweenHandle hb = FloatTo(xb, 10, 1).SetLink(b, LinkBehaviour::KillOnDisable);
    TweenHandle hc = FloatTo(xc, 10, 1).SetLink(c);
    int kills = 0;
    ha.OnKill([&] { ++kills; });
    Step(0.25);
    GameObject::Destroy(a);
    b->SetActive(false);
    c->SetActive(false);
    Step(0.25);
    EXPECT_FALSE(ha.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(xa, 2.5f) << "a dying link kills without completing";
    EXPECT_FALSE(hb.IsActive());
    EXPECT_FLOAT_EQ(xb, 2.5f);
    EXPECT_TRUE(hc.IsActive()) << "KillOnDestroy ignores disabling";
    EXPECT_FLOAT_EQ(xc, 5);
}

TEST_F(TweenControl, TweenOnAFreedTargetDiesSilentlyWithoutTouchingIt) {
    GameObject* go = GameObject::Create("mover");
    int writes = 0;
    // The getter and setter do not use the object, so `writes` shows whether the tween ran after
    // its target was freed.
    TweenHandle h = Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1).SetTarget(go);
    Step(0.25);
    EXPECT_EQ(writes, 1);
    // Opened before the object is freed, so that a message logged about the dead target would be
    // caught.
    LogCapture log;
    GameObject::DestroyImmediate(go);
    Step(0.25);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log.Lines().empty());
}

/// A component property, the way UI targets are wrapped.
struct Fader : Component {
    float alpha = 1;
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

TEST_F(TweenControl, MemberPropertyTweenTargetsItsComponent) {
    GameObject* go = GameObject::Create("faded");
    auto* fader = go->AddComponent<Fader>();
    // Goes from the initial alpha of 1 down to 0, so a quarter of the way is 0.75.
    TweenHandle h = Tweens::To(fader, &Fader::Alpha, &Fader::SetAlpha, 0, 1).SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_FLOAT_EQ(fader->alpha, 0.75f);
    EXPECT_EQ(tweens->KillByTarget(go), 0) << "the target is the component, not its object";
    // Destroys only the component; the object lives on, and the tween must still notice that its
    // target is gone.
    GameObject::DestroyImmediate(fader);
    Step(0.25);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenControl, StaleHandleStaysDeadWhenItsSlotIsReused) {
    float x = 0, y = 0;
    TweenHandle old = FloatTo(x, 10, 1);
    old.Kill();
    Step(0.25); // frees the slot
    TweenHandle fresh = FloatTo(y, 10, 1);
    EXPECT_FALSE(old.IsActive());
    // Both calls go through the old handle. If it were matched by slot alone, they would end the
    // fresh tween.
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    Step(0.25);
    EXPECT_FLOAT_EQ(y, 2.5f);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenControl, DeadHandlesAcceptEverySettingAndCall) {
    TweenHandle dead;
    // Each setter returns a handle even when there is no tween behind it, so a chain needs no
    // check between its calls.
    dead.SetDelay(1).SetEase(Ease::InBack).SetLoops(3).OnComplete([] {}).Kill(true);
    dead.Pause();
    dead.Restart();
    EXPECT_FALSE(dead.IsPlaying());
    EXPECT_FALSE(dead.IsComplete());
}

TEST_F(TweenControl, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    float x = 0;
    LogCapture log;
    // Throws in both steps, the completing one included, which accounts for the two log lines
    // expected.
    TweenHandle h = FloatTo(x, 10, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); });
    Steps(2, 0.25);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(log.Count("OnUpdate threw: boom"), 2);
}

TEST_F(TweenControl, BuildersWithoutAManagerReturnDeadHandles) {
    tweens.reset();
    LogCapture log;
    float x = 0;
    TweenHandle h = FloatTo(x, 1, 1);
    EXPECT_FALSE(h.IsActive());
    // Neither the sequence nor the tween given to it exists here; appending must cope with both.
    EXPECT_FALSE(Tweens::Sequence().Append(h).IsActive());
    EXPECT_TRUE(log.Contains("no tween manager"));
}

TEST_F(TweenControl, UninstallStopsTheEngineStepping) {
    float x = 0;
    TweenHandle h = FloatTo(x, 10, 1);
    tweens.reset();
    Step(0.25);
    EXPECT_EQ(x, 0);
    // Slots of the new manager start afresh, so the old handle must not be mistaken for one of its
    // tweens.
    tweens = TweenManager::Install(engine);
    EXPECT_FALSE(h.IsActive()) << "handles of an earlier manager stay dead";
}

} // namespace
} // namespace eng::test
