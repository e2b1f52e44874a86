/*
 * Plays tween sequences in fixed time steps and checks the values they write and the order in
 * which their callbacks fire. Part and Mark append names with the current frame number to a shared
 * event list, and Frames advances that number, so comparing one list checks order and timing
 * together. The tests build a sequence, step it, and then look at the target variables, the
 * handles or the captured log. They cover timeline building, loops, nesting, early ends and
 * refused calls.
 */
#include "TweenFixture.h"

#include "engine/base/Log.h"

namespace eng::test {
namespace {

class SequenceTest : public TweenFixture {
protected:
    /// A linear tween that logs its start and completion as "<name>+" and "<name>-" with the frame index.
    TweenHandle Part(float& x, float end, float duration, const std::string& name) {
        // The callbacks read the frame number when they fire, not when the tween is built. The
        // tween writes to x by reference, so x must outlive it.
        return FloatTo(x, end, duration)
            .OnStart([this, name] { events.push_back(name + "+" + std::to_string(frame)); })
            .OnComplete([this, name] { events.push_back(name + "-" + std::to_string(frame)); });
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { events.push_back(name + std::to_string(frame)); };
    }
    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) {
            // Counted up before the step, so callbacks of the first step log 1. Tests that call
            // Step or Steps directly leave the number at 0.
            ++frame;
            Step(dt);
        }
    }
    int frame = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksRunInTimelineOrder) {
    // Timeline: a [0,1], b [0,0.5] joined, c [0.25,0.75] inserted, interval to 1.5, callback at 1.5, d
    // [1.5,2].
    auto build = [this](float& a, float& b, float& c, float& d) {
        // Join places b at the start of a, and the interval begins where a ends, at 1. Insert
        // takes a time on the timeline, so c starts at 0.25 although it is added last.
        return Tweens::Sequence()
            .AppendCallback(Mark("begin@"))
            .Append(Part(a, 1, 1, "a"))
            .Join(Part(b, 1, 0.5f, "b"))
            .AppendInterval(0.5f)
            .AppendCallback(Mark("cb@"))
            .Append(Part(d, 1, 0.5f, "d"))
            .Insert(0.25f, Part(c, 1, 0.5f, "c"))
            .OnComplete(Mark("seq@"));
    };
    float a = 0, b = 0, c = 0, d = 0;
    SequenceHandle seq = build(a, b, c, d);
    Frames(8, 0.25);
    // Frame n ends at n * 0.25. An entry that starts exactly there starts in that frame: c at 0.25
    // in frame 1, and both the callback and d at 1.5 in frame 6.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "a+1", "b+1", "c+1", "b-2", "c-3", "a-4", "cb@6",
                                                "d+6", "d-8", "seq@8"}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 1);
    EXPECT_FALSE(seq.IsActive());

    // One step over the whole timeline runs every entry to its end, in order of start time.
    events.clear();
    float a2 = 0, b2 = 0, c2 = 0, d2 = 0;
    build(a2, b2, c2, d2);
    Frames(1, 2);
    // In a single large step, a finishes before b starts, although the two overlap on the
    // timeline.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@9", "a+9", "a-9", "b+9", "b-9", "c+9", "c-9", "cb@9",
                                                "d+9", "d-9", "seq@9"}));
    EXPECT_EQ(c2, 1);
}

TEST_F(SequenceTest, StartValuesAreCapturedWhenReached) {
    float x = 0;
    Tweens::Sequence().Append(FloatTo(x, 5, 1)).Append(FloatTo(x, 1, 1).SetRelative());
    // 1.5 seconds in, the second tween is half done. Its relative end is 5 + 1 = 6, so x is 5.5.
    Steps(6, 0.25);
    EXPECT_FLOAT_EQ(x, 5.5f) << "the second part starts from 5, where the first left it";
    Steps(2, 0.25);
    EXPECT_EQ(x, 6);

    float y = 0;
    Tweens::Sequence().AppendInterval(1).Append(FloatTo(y, 10, 1));
    Step(0.5);
    y = 4; // changed before the tween is reached
    Step(1);
    // The tween runs from 4 to 10 and is half done at 1.5 seconds. Had it captured y when built,
    // the result would be 5.
    EXPECT_FLOAT_EQ(y, 7);
}

TEST_F(SequenceTest, SequenceWideEaseMapsTheWholeTimeline) {
    float x = 0;
    Tweens::Sequence().Append(FloatTo(x, 10, 1)).SetEase(Ease::InQuad);
    Step(0.5);
    // Half the time eases to 0.5^2 = 0.25 of the timeline, where the child has covered a quarter
    // of its way to 10.
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndFireCallbacksEachPass) {
    float x = 0;
    int stepCompletes = 0;
    Tweens::Sequence()
        .Append(FloatTo(x, 10, 1))
        .InsertCallback(0.5f, Mark("half@"))
        .SetLoops(2)
        .OnStepComplete([&] { ++stepCompletes; });
    // The second frame ends exactly on the boundary between the passes and already counts as the
    // start of the second. The last pass has no successor, so x stays at 10 there.
    Frames(2, 0.5);
    EXPECT_EQ(x, 0) << "at the loop boundary the child is back at its start";
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(x, 5);
    Frames(1, 0.5);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(stepCompletes, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"half@1", "half@3"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float x = 0, y = 0;
    Tweens::Sequence().Append(FloatTo(x, 10, 1)).Append(FloatTo(y, 10, 1)).SetLoops(2, LoopType::Yoyo);
    std::vector<std::pair<float, float>> seen;
    for (int i = 0; i < 8; ++i) {
        Step(0.5);
        seen.emplace_back(x, y);
    }
    // The second pass mirrors the first: y returns to 0 before x begins to move back.
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{
                        {5, 0}, {10, 0}, {10, 5}, {10, 10}, {10, 5}, {10, 0}, {5, 0}, {0, 0}}));
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirParent) {
    float a = 0, b = 0, c = 0;
    // The inner sequence lasts 1 second and is appended at 0.5, so a runs from 0.5 to 1, b from 1
    // to 1.5, and the end mark falls in frame 6.
    SequenceHandle inner = Tweens::Sequence().Append(Part(a, 1, 0.5f, "a")).Append(Part(b, 1, 0.5f, "b"));
    Tweens::Sequence().Append(Part(c, 1, 0.5f, "c")).Append(inner).AppendCallback(Mark("end@"));
    Frames(6, 0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"c+1", "c-2", "a+2", "a-4", "b+4", "b-6", "end@6"}));
}

TEST_F(SequenceTest, KillLeavesChildrenInPlaceAndCompleteRunsThemToTheEnd) {
    float a = 0, b = 0;
    TweenHandle childA = FloatTo(a, 10, 1);
    SequenceHandle killed = Tweens::Sequence().Append(childA).Append(FloatTo(b, 10, 1));
    Step(0.5);
    killed.Kill();
    EXPECT_FALSE(childA.IsActive()) << "children die with their sequence";
    // Another step after the kill shows that a keeps its value from 0.5 seconds and does not move
    // on or jump to 10.
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(b, 0);

    float c = 0, d = 0;
    SequenceHandle completed = Tweens::Sequence()
                                   .Append(Part(c, 10, 1, "c"))
                                   .AppendCallback(Mark("cb@"))
                                   .Append(Part(d, 10, 1, "d"));
    events.clear();
    // Runs the whole timeline inside this call, without a step, so the events carry frame 0.
    completed.Complete();
    EXPECT_EQ(c, 10);
    EXPECT_EQ(d, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"c+0", "c-0", "cb@0", "d+0", "d-0"}));
    EXPECT_FALSE(completed.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceFromAChildCallbackStopsTheRest) {
    float a = 0, b = 0;
    SequenceHandle seq;
    // The callback captures the handle by reference, because seq is assigned after this child is
    // built.
    TweenHandle first = FloatTo(a, 1, 0.5f).OnComplete([&] { seq.Kill(); });
    seq = Tweens::Sequence().Append(first).AppendCallback(Mark("never@")).Append(FloatTo(b, 1, 0.5f));
    // Long enough to reach the callback and the second tween in the same step, so the kill has to
    // take effect in the middle of it.
    Step(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ChildWhoseTargetDiedIsSkippedWhileTheRestPlays) {
    GameObject* go = GameObject::Create("gone");
    int writes = 0;
    float y = 0;
    SequenceHandle seq =
        Tweens::Sequence()
            .Append(Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1).SetTarget(go))
            .Join(FloatTo(y, 10, 1));
    Step(0.25);
    EXPECT_EQ(writes, 1);
    // From here on the setter must not be called again, while the joined tween keeps its time and
    // reaches 5 at 0.5 seconds.
    GameObject::DestroyImmediate(go);
    Step(0.25);
    EXPECT_EQ(writes, 1);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
    float x = 0;
    // The prepended interval moves the tween to 0.5 to 1.5. The callback is inserted after that
    // shift, so it stays at 0.
    Tweens::Sequence().Append(FloatTo(x, 10, 1)).PrependInterval(0.5f).InsertCallback(0, Mark("zero@"));
    Frames(1, 0.5);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(events, std::vector<std::string>{"zero@1"});
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(SequenceTest, BuildingMistakesAreRefusedAndLogged) {
    LogCapture log;
    float x = 0, y = 0;
    TweenHandle started = FloatTo(x, 1, 1);
    SequenceHandle seq = Tweens::Sequence().Append(FloatTo(y, 1, 1));
    // This step makes both the single tween and the sequence count as started, which the refusals
    // below depend on.
    Step(0.25);
    Tweens::Sequence().Append(started);
    EXPECT_TRUE(log.Contains("has started or belongs to another sequence"));
    seq.Append(FloatTo(y, 2, 1));
    EXPECT_TRUE(log.Contains("the sequence has already started"));
    Tweens::Sequence().Append(seq);
    SequenceHandle self = Tweens::Sequence();
    self.Append(self);
    EXPECT_TRUE(log.Contains("cannot contain itself"));
}

TEST_F(SequenceTest, NestedTweensIgnoreTheirOwnControls) {
    LogCapture log;
    float x = 0;
    TweenHandle child = FloatTo(x, 10, 1);
    SequenceHandle seq = Tweens::Sequence().Append(child);
    Step(0.25);
    // Neither call takes effect: the child stays active and playing until its sequence is paused.
    child.Kill();
    child.Pause();
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(log.Contains("driven by its sequence"));
    seq.Pause();
    EXPECT_FALSE(child.IsPlaying());
    Step(0.25);
    // Still the value from 0.25 seconds, because the paused sequence did not advance its child.
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(SequenceTest, EndlessChildPlaysOnce) {
    LogCapture log;
    float x = 0;
    // An endless child would leave the sequence without an end. It counts as one loop of 0.5
    // seconds, so a single step finishes both.
    SequenceHandle seq = Tweens::Sequence().Append(FloatTo(x, 1, 0.5f).SetLoops(-1));
    Step(0.5);
    EXPECT_EQ(x, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(log.Contains("plays one loop"));
}

} // namespace
} // namespace eng::test
