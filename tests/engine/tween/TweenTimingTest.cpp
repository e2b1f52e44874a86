/*
 * Checks when tweens move and what value each step gives: start, delay, end, loops, time scale,
 * relative and From values, and easing. Tests advance the engine by chosen deltas and compare the
 * animated variable with a hand-worked value. Final values are mostly compared exactly, since a
 * finished tween must land on its end and not merely near it. Two ordering rules run through the
 * tests: a tween created before the frame's tween phase moves in that frame, and one created
 * during or after it waits for the next.
 */
#include "TweenFixture.h"

namespace eng::test {
namespace {

class TweenTiming : public TweenFixture {};

TEST_F(TweenTiming, LinearProgressionEndsExactlyAtTheEndValueInTheStepReachingIt) {
    float x = 2;
    int completes = 0;
    TweenHandle h = FloatTo(x, 12, 1).OnComplete([&] { ++completes; });
    // Each quarter second adds a quarter of the distance: 2 + 10 * 0.25 = 4.5, then 7 and 9.5.
    const float expected[] = {4.5f, 7, 9.5f};
    for (float e : expected) {
        Step(0.25);
        EXPECT_FLOAT_EQ(x, e);
        EXPECT_TRUE(h.IsActive());
    }
    Step(0.25);
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive()) << "auto-kill ends it in the completing step";
    Step(0.25);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTiming, FloatFrameDeltasStillCompleteInTheStepReachingTheEnd) {
    // 0.7 is stored as slightly less in float: two steps must still reach 1.4.
    float x = 0;
    TweenHandle a = FloatTo(x, 1, 1.4f);
    Steps(2, 0.7);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(x, 1.0f);

    float y = 0;
    TweenHandle b = FloatTo(y, 1, 1);
    // After 59 of 60 frames the tween is at about 0.983 and must still be alive; rounding in the
    // summed deltas may not make it finish early or a frame late.
    Steps(59, 1.0 / 60);
    EXPECT_TRUE(b.IsActive());
    Step(1.0 / 60);
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(y, 1.0f);
}

/// Creates a tween from its Update or LateUpdate hook.
struct Spawner : Component {
    float* value = nullptr;
    bool late = false;
    // Limits the component to one tween, although its hook runs every frame.
    bool done = false;
    void Update() override {
        if (!late) Spawn();
    }
    void LateUpdate() override {
        if (late) Spawn();
    }
    void Spawn() {
        if (done) return;
        done = true;
        // The accessors reach the value through `this`, so the component must live as long as the
        // tween runs.
        Tweens::To([this] { return *value; }, [this](float v) { *value = v; }, 10, 1).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTiming, FirstStepIsTheNextTweenPhaseWithItsFullDelta) {
    float inUpdate = 0, inLate = 0;
    GameObject* go = GameObject::Create("spawner");
    auto* early = go->AddComponent<Spawner>();
    early->value = &inUpdate;
    auto* late = go->AddComponent<Spawner>();
    late->value = &inLate;
    late->late = true;
    Step(0.25); // both spawn: the update one moves in this frame's tween phase, the late one does not
    EXPECT_FLOAT_EQ(inUpdate, 2.5f);
    EXPECT_EQ(inLate, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(inUpdate, 5);
    EXPECT_FLOAT_EQ(inLate, 2.5f);
}

TEST_F(TweenTiming, TweenCreatedInsideATweenCallbackStartsNextFrame) {
    float a = 0, b = 0;
    // The inner tween is created while tweens are being stepped and must not take part in that
    // same step, so b is still 0 after it.
    FloatTo(a, 1, 0.25f).OnComplete([&] { FloatTo(b, 10, 1); });
    Step(0.25);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(b, 2.5f);
}

TEST_F(TweenTiming, DelayHoldsTheStartAndCarriesTheLeftoverIntoTheTween) {
    float x = 0;
    // Putting x into the event text shows which value the tween started from.
    FloatTo(x, 10, 1).SetDelay(0.5f).OnStart([&] { events.push_back("start@" + std::to_string(int(x))); });
    Step(0.25);
    EXPECT_TRUE(events.empty());
    x = 2;     // moved during the delay: the start value is read when the delay ends
    Step(0.5); // 0.25 of delay, 0.25 into the tween
    EXPECT_EQ(events, std::vector<std::string>{"start@2"});
    // A quarter of the way from 2 to 10: 2 + 8 * 0.25 = 4.
    EXPECT_FLOAT_EQ(x, 4);
    Step(0.75);
    EXPECT_EQ(x, 10.0f);
}

// A looping tween and the value expected after every step; two steps make one loop, so `values`
// holds twice as many entries as `loops`.
struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> values; // after each 0.5 s step of a 1 s, 0 -> 10 linear tween
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValuesAtEachStepAndOneStepCompletePerLoop) {
    const LoopCase& c = GetParam();
    float x = 0;
    int stepCompletes = 0, completes = 0;
    TweenHandle h =
        FloatTo(x, 10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++stepCompletes; }).OnComplete([&] {
            ++completes;
        });
    for (size_t i = 0; i < c.values.size(); ++i) {
        Step(0.5);
        EXPECT_FLOAT_EQ(x, c.values[i]) << "after step " << i + 1;
    }
    EXPECT_EQ(stepCompletes, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

// At an inner loop end, Restart already shows the start of the next loop (0), while its last loop
// stays at 10. Yoyo turns back, so an even number of loops finishes at 0. Incremental begins each
// loop where the previous one ended, reaching 30 after three.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, {5, 0, 5, 0, 5, 10}},
                                           LoopCase{LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}},
                                           LoopCase{LoopType::Yoyo, 2, {5, 10, 5, 0}},
                                           LoopCase{LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}}));

TEST_F(TweenTiming, OneStepCrossingSeveralLoopsFiresEachLoopEnd) {
    float x = 0;
    int stepCompletes = 0;
    FloatTo(x, 1, 0.25f).SetLoops(4, LoopType::Incremental).OnStepComplete([&] { ++stepCompletes; });
    // 0.8 / 0.25 is 3.2 loops: three loop ends fire within one step, and the fourth loop is a
    // fifth done, so x is 3 + 0.2.
    Step(0.8);
    EXPECT_EQ(stepCompletes, 3);
    EXPECT_FLOAT_EQ(x, 3.2f);
}

TEST_F(TweenTiming, EndlessLoopsKeepGoing) {
    float x = 0;
    int stepCompletes = 0;
    TweenHandle h = FloatTo(x, 10, 1).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++stepCompletes; });
    // Makes 10.25 s: ten loops have ended and the eleventh, which runs forward again, is a quarter
    // done at 2.5.
    Steps(41, 0.25);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(stepCompletes, 10);
    EXPECT_FLOAT_EQ(x, 2.5f);
    h.Complete(); // no end to jump to
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTiming, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    Time::SetTimeScale(0);
    float scaled = 0, unscaled = 0;
    TweenHandle s = FloatTo(scaled, 10, 1);
    // Passing true selects unscaled time, which keeps running while the time scale is 0.
    FloatTo(unscaled, 10, 1).SetUpdate(true);
    bool scaledCall = false, unscaledCall = false;
    Tweens::DelayedCall(0.5f, [&] { scaledCall = true; });
    Tweens::DelayedCall(
        0.5f, [&] { unscaledCall = true; }, true);
    Steps(2, 0.25);
    EXPECT_EQ(scaled, 0);
    EXPECT_TRUE(s.IsActive());
    EXPECT_FLOAT_EQ(unscaled, 5);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(unscaledCall);
    Time::SetTimeScale(2);
    // At scale 2 this step counts as 0.5 s, which brings the scaled tween to 5 and makes the
    // scaled call due.
    Step(0.25);
    EXPECT_FLOAT_EQ(scaled, 5);
    EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTiming, GenericToAnimatesEveryValueType) {
    int64_t coins = 100;
    Vec2 v2{0, 0};
    Color color{0, 0, 0, 0};
    int small = 0;
    Tweens::To([&] { return coins; }, [&](int64_t c) { coins = c; }, 200, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -4}, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 1}, 1)
        .SetEase(Ease::Linear);
    // Integers are interpolated as fractions and rounded when written: halfway from 0 to 3 is 1.5,
    // stored as 2.
    Tweens::To([&] { return small; }, [&](int s) { small = s; }, 3, 1).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_EQ(coins, 150);
    EXPECT_EQ(v2, (Vec2{1, -2}));
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(small, 2) << "1.5 rounds away from zero";
    Step(0.5);
    EXPECT_EQ(coins, 200);
    EXPECT_EQ(small, 3);
    EXPECT_EQ(color, (Color{1, 0.5f, 0, 1}));
}

TEST_F(TweenTiming, RelativeEndAndFromValue) {
    float a = 5, b = 5, c = 5;
    // The end becomes 5 + 3 = 8, so halfway is 6.5.
    FloatTo(a, 3, 1).SetRelative();
    FloatTo(b, 9, 1).SetFrom(1.0);
    EXPECT_EQ(b, 1) << "a From value is applied at once";
    // The second argument makes the From value an offset too: 5 + 2 = 7, and the relative end is
    // then 7 + 1 = 8.
    FloatTo(c, 1, 1).SetFrom(2.0, true).SetRelative(); // from 7 to 8
    EXPECT_EQ(c, 7);
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 6.5f);
    EXPECT_FLOAT_EQ(b, 5);
    EXPECT_FLOAT_EQ(c, 7.5f);
    Step(0.5);
    EXPECT_EQ(a, 8.0f);
    EXPECT_EQ(b, 9.0f);
    EXPECT_EQ(c, 8.0f);
}

TEST_F(TweenTiming, EaseAndCustomCurveShapeTheProgress) {
    float quad = 0, unset = 0, custom = 0;
    FloatTo(quad, 1, 1).SetEase(Ease::InQuad);
    Tweens::To([&] { return unset; }, [&](float v) { unset = v; }, 1, 1); // default ease: OutQuad
    // At half time the three curves give 0.5 * 0.5 = 0.25, 1 - 0.5 * 0.5 = 0.75 and 0.5 cubed =
    // 0.125, so each assertion can be met only by its own curve.
    FloatTo(custom, 1, 1).SetEase([](float t) { return t * t * t; });
    Step(0.5);
    EXPECT_FLOAT_EQ(quad, 0.25f);
    EXPECT_FLOAT_EQ(unset, 0.75f);
    EXPECT_FLOAT_EQ(custom, 0.125f);
}

TEST_F(TweenTiming, ZeroDurationCompletesInItsFirstStep) {
    float x = 0;
    int completes = 0;
    FloatTo(x, 4, 0).OnComplete([&] { ++completes; });
    // Even a step of zero length must finish the tween, with the end value written and the
    // callback fired once.
    Step(0);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(completes, 1);
}

} // namespace
} // namespace eng::test
