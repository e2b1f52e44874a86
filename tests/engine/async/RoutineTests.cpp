/*
 * Checks that a routine lives no longer than the component that owns it, and that handles, log
 * output and cancellation tokens agree with that. The fixture loads an empty scene and creates one
 * owner; the tests hand coroutines to StartRoutine and then step frames. A step runs the engine
 * first and the task scheduler second, so changes to objects are in place before waiting
 * coroutines resume. Counters passed by reference show whether a routine still runs.
 */
#include "tests/engine/async/AsyncFixture.h"

#include <stdexcept>

#include "engine/async/FrameWaits.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng::test {
namespace {

class Owner final : public Component {
protected:
    bool WantsUpdate() const override { return false; }
};

/// Counts frames for as long as it runs.
Task<> CountFrames(int& frames) {
    // The loop has no exit of its own, so a counter that stands still proves the routine was ended
    // from outside. The reference is kept across suspensions, so the int must outlive the routine.
    for (;;) {
        co_await NextFrame();
        ++frames;
    }
}

Task<> FailAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

class RoutineTest : public AsyncFixture {
protected:
    void SetUp() override {
        SceneManager::Register("Empty", [](Scene&) {});
        auto op = SceneManager::LoadSceneAsync("Empty");
        // The load finishes only as frames are stepped, so the owner is created after the loop has
        // driven it to the end.
        while (!op->IsDone())
            engine.Step(1.0 / 60);
        owner = GameObject::Create("Owner")->AddComponent<Owner>();
    }
    /// One frame: the object model's part, then the scheduler's.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1.0 / 60);
            Frame();
        }
    }

    Engine engine;
    Owner* owner = nullptr;
    LogCapture log;
};

TEST_F(RoutineTest, RoutinesStopForGoodWhenTheirOwnerIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        void (*end)(Owner&);
    };
    for (const Case& c :
         {Case{"component disabled", [](Owner& o) { o.SetEnabled(false); }},
          Case{"object deactivated", [](Owner& o) { o.GetGameObject()->SetActive(false); }},
          Case{"parent deactivated",
               [](Owner& o) { o.GetTransform().Parent()->GetGameObject()->SetActive(false); }},
          Case{"object destroyed", [](Owner& o) { GameObject::Destroy(o.GetGameObject()); }}}) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Parent");
        Owner* o = GameObject::Create("Child", parent)->AddComponent<Owner>();
        // Tells the destroyed case apart later, when o may no longer be dereferenced.
        WeakRef<Owner> alive(o);
        int frames = 0;
        Routine r = StartRoutine(*o, CountFrames(frames), "counter");
        ASSERT_TRUE(r.IsValid());
        Step(3);
        const int before = frames;
        // The first step may count as the frame the wait began in, so three steps promise just two
        // counts.
        EXPECT_GE(before, 2);
        EXPECT_TRUE(r.IsRunning());
        c.end(*o);
        Step(3);
        EXPECT_EQ(frames, before);
        EXPECT_FALSE(r.IsRunning());
        // Coming back does not bring the routine back.
        if (!alive.IsAlive()) continue;
        // All three switches are turned on again whichever one the case turned off, so one
        // sequence undoes every case whose owner survived.
        o->SetEnabled(true);
        parent->SetActive(true);
        o->GetGameObject()->SetActive(true);
        Step(2);
        EXPECT_EQ(frames, before);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RoutineTest, AHandleStopsItsRoutineAloneAndFailuresAreLoggedByName) {
    int a = 0, b = 0;
    Routine first = StartRoutine(*owner, CountFrames(a), "first");
    Routine second = StartRoutine(*owner, CountFrames(b), "second");
    Step(2);
    first.Stop();
    const int stoppedAt = a;
    Step(2);
    EXPECT_EQ(a, stoppedAt);
    // Both counters moved together until the stop, so only the second gains the two later frames:
    // if a stopped at 1, b is now 3.
    EXPECT_EQ(b, stoppedAt + 2);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    StopAllRoutines(*owner);
    const int allStoppedAt = b;
    Step();
    EXPECT_EQ(b, allStoppedAt);

    Routine failing = StartRoutine(*owner, FailAfterAFrame(), "spawner");
    Step(2);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(log.Contains("[Routine] spawner failed: boom"));
    EXPECT_FALSE(Routine().IsValid());
}

TEST_F(RoutineTest, AnInactiveOwnerTakesNoRoutine) {
    owner->SetEnabled(false);
    int frames = 0;
    // The coroutine body has already run to its first wait when StartRoutine receives it, so a
    // refusal must also end that begun task. The count of 0 after three steps shows that it does.
    Routine r = StartRoutine(*owner, CountFrames(frames), "late");
    EXPECT_FALSE(r.IsValid());
    EXPECT_TRUE(log.Contains("late not started"));
    Step(3);
    EXPECT_EQ(frames, 0);
}

TEST_F(RoutineTest, DisableAndDestroyTokensFollowTheComponent) {
    CancellationToken disabled = owner->DisableToken();
    CancellationToken destroyed = owner->DestroyToken();
    EXPECT_FALSE(disabled.IsCancellationRequested());
    owner->SetEnabled(false);
    EXPECT_TRUE(disabled.IsCancellationRequested());
    EXPECT_FALSE(destroyed.IsCancellationRequested());
    EXPECT_TRUE(owner->DisableToken().IsCancellationRequested()) << "asked while disabled";
    owner->SetEnabled(true);
    CancellationToken again = owner->DisableToken();
    EXPECT_FALSE(again.IsCancellationRequested()) << "a fresh token after enabling";
    GameObject::Destroy(owner->GetGameObject());
    // Destroy only marks the object; its tokens are canceled when the next step carries the
    // destruction out.
    EXPECT_FALSE(destroyed.IsCancellationRequested()) << "marked, not yet destroyed";
    Step();
    EXPECT_TRUE(again.IsCancellationRequested());
    EXPECT_TRUE(destroyed.IsCancellationRequested());
}

} // namespace
} // namespace eng::test
