/*
 * Steps a TimelinePlayer through a sample cutscene and compares the poses, figure clips and active
 * flags it leaves with known values. The fixture ships the sample, loads it with the figure's
 * label and builds the tree whose objects the tracks bind to by name, setting the asset key last.
 * Tests then move the clock with SetTime and frames of 1/60 s: the first frame after Play shows
 * the current time, and later ones advance it. The parser is checked without a player, through the
 * error text it returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/GameObject.h"
#include "tests/engine/anim/AnimFixture.h"

namespace eng::test {
namespace {

// Reads the whole stream through its buffer. A file that cannot be opened gives an empty string
// here, not an error.
std::string SampleTimeline() {
    // Beside this file in the source tree (the build knows the tree by its assets folder).
    std::ifstream in(std::filesystem::path(QH_ASSETS_DIR).parent_path() /
                     "tests/engine/anim/data/Cutscene_Sample.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// "Characters" holds the player, "ch_Tamsel" (a figure) and "Props" with an inactive "Sign".
class TimelineTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        Ship("timelines/Cutscene_Sample.json", SampleTimeline());
        // The fragment opens with a comma, so it is valid JSON only when placed after another list
        // entry.
        LoadFigureLabel(R"(, {"kind": "timeline", "file": "timelines/Cutscene_Sample.json"})");
        GameObject* root = GameObject::Create("Characters");
        player = root->AddComponent<TimelinePlayer>();
        tamsel = GameObject::Create("ch_Tamsel", root);
        figure = tamsel->AddComponent<SkeletonAnimation>();
        figure->SetSkeletonDataKey("Figure");
        figure->Initialize();
        // Starts from a looping "raise", so a later "walk", or a "raise" that does not loop, can
        // only come from the timeline.
        figure->SetAnimation("raise", true);
        props = GameObject::Create("Props", root);
        sign = GameObject::Create("Sign", props);
        sign->SetActive(false);
        // Set once the tree stands, because bindings are looked up when the asset is assigned: a
        // missing one is logged by SetAsset alone, before any Play.
        player->SetAssetKey("Cutscene_Sample");
        ASSERT_NE(player->GetAsset(), nullptr);
    }

    Vec3 TamselAt() const { return tamsel->GetTransform().LocalPosition(); }

    // Plain pointers into the scene. Once a test destroys one of these objects, its pointer must
    // not be used again.
    TimelinePlayer* player = nullptr;
    GameObject* tamsel = nullptr;
    SkeletonAnimation* figure = nullptr;
    GameObject* props = nullptr;
    GameObject* sign = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(TimelineTest, PlayOneFramePauseGivesTheOpeningPoseAndATimeSetWhilePausedWaitsForTheNextEvaluation) {
    EXPECT_EQ(player->Duration(), 3);
    player->SetTime(0);
    player->Play();
    Step();
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    ExpectNear(TamselAt(), {-2, 0, 0});
    // The figure starts mirrored; by 2.5 s the scale has turned to 1.
    EXPECT_EQ(tamsel->GetTransform().LocalScale().x, -1);
    EXPECT_FALSE(sign->ActiveSelf());
    EXPECT_EQ(figure->CurrentAnimationName(), "walk");
    EXPECT_TRUE(figure->IsLooping());
    EXPECT_EQ(player->GetTime(), 0) << "the first frame shows the start without moving on";

    Step(10);
    ExpectNear(TamselAt(), {-2, 0, 0});
    // While paused, SetTime just moves the clock. Frames do not apply it, so the pose stays at the
    // start until Evaluate.
    player->SetTime(1.5);
    Step(3);
    {
        SCOPED_TRACE("paused: the new time is not shown yet");
        ExpectNear(TamselAt(), {-2, 0, 0});
    }
    player->Evaluate();
    ExpectNear(TamselAt(), {1, 0.75f, 0});
    EXPECT_TRUE(sign->ActiveSelf());
    EXPECT_EQ(figure->CurrentAnimationName(), "walk");
    EXPECT_NEAR(figure->TrackTime(), 1.5f, 1e-4f) << "the clip restarts at its own time after a seek";
    // 15 is half of the 30 degrees reached at time 3: an ease that is symmetric about its middle
    // has covered half its way at 1.5.
    EXPECT_NEAR(props->GetTransform().LocalEulerAngles().z, 15, 1e-2f) << "smooth halfway";
}

TEST_F(TimelineTest, ASeekThenPlayShowsThatTimeThenMovesOn) {
    player->SetTime(2.5);
    player->Play();
    Step();
    EXPECT_EQ(player->GetTime(), 2.5);
    {
        SCOPED_TRACE("after the last key the last value");
        ExpectNear(TamselAt(), {2, 1, 0});
    }
    EXPECT_EQ(tamsel->GetTransform().LocalScale().x, 1);
    EXPECT_TRUE(sign->ActiveSelf()) << "a range includes its end";
    EXPECT_EQ(figure->CurrentAnimationName(), "raise");
    EXPECT_FALSE(figure->IsLooping());
    // The second frame is the first to add 1/60 s. That small step past 2.5 is enough to leave the
    // sign's active range.
    Step();
    EXPECT_NEAR(player->GetTime(), 2.5 + 1.0 / 60, 1e-6);
    EXPECT_FALSE(sign->ActiveSelf()) << "past the range";
}

TEST_F(TimelineTest, ReachingAClipStartsItsAnimation) {
    player->SetTime(1.9);
    player->Play();
    Step();
    EXPECT_EQ(figure->CurrentAnimationName(), "walk");
    float walked = figure->TrackTime();
    Step(3);
    EXPECT_NEAR(figure->TrackTime(), walked + 3.0f / 60, 1e-4f) << "within a clip the figure plays on";
    // Nine frames have run, eight of them advancing: 1.9 + 8/60 is about 2.03, just inside the
    // next clip, hence a track time below 0.1.
    Step(5);
    EXPECT_EQ(figure->CurrentAnimationName(), "raise");
    EXPECT_LT(figure->TrackTime(), 0.1f);
}

TEST_F(TimelineTest, HoldKeepsTheLastPoseAndPlayingWhileNoneStops) {
    player->SetWrapMode(TimelinePlayer::WrapMode::Hold);
    player->SetTime(2.9);
    player->Play();
    // 19 of the 20 frames advance, about 0.32 s from 2.9, so the clock runs past the end and is
    // held at 3.
    Step(20);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetTime(), 3);
    EXPECT_NEAR(props->GetTransform().LocalEulerAngles().z, 30, 1e-2f);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetTime(), 0);
    // A frame after Stop shows that the clock's return to 0 is not applied to the objects.
    Step();
    {
        SCOPED_TRACE("stopping keeps the pose shown last");
        ExpectNear(TamselAt(), {2, 1, 0});
    }

    player->SetWrapMode(TimelinePlayer::WrapMode::None);
    player->SetTime(2.9);
    player->Play();
    // The same run over the end now stops by itself and rewinds to 0, yet the pose of time 3 is
    // applied before that.
    Step(20);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetTime(), 0);
    EXPECT_NEAR(props->GetTransform().LocalEulerAngles().z, 30, 1e-2f) << "the end pose was shown";
}

TEST_F(TimelineTest, TimesClampAndABindingThatIsMissingIsSkipped) {
    player->SetTime(-1);
    EXPECT_EQ(player->GetTime(), 0);
    player->SetTime(10);
    EXPECT_EQ(player->GetTime(), 3);

    // The player bound this object in SetUp, so its track now points at something destroyed; the
    // final checks show the remaining tracks are unaffected.
    GameObject::DestroyImmediate(sign);
    LogCapture logs;
    // "Other" has no children. A "ch_Tamsel" does exist under "Characters", but bindings are not
    // searched for across the scene.
    GameObject* other = GameObject::Create("Other");
    auto* p = other->AddComponent<TimelinePlayer>();
    p->SetAsset(Assets::Get<const TimelineAsset>(AssetKind::Timeline, "Cutscene_Sample"));
    EXPECT_TRUE(logs.Contains("binds 'ch_Tamsel', which is not there"));
    // An unknown key also clears the asset assigned just before, which leaves Play with nothing to
    // start.
    p->SetAssetKey("Cutscene_Missing");
    EXPECT_TRUE(logs.Contains("timeline 'Cutscene_Missing' is not loaded"));
    EXPECT_EQ(p->GetAsset(), nullptr);
    p->Play();
    EXPECT_FALSE(p->IsPlaying());

    player->SetTime(1.5);
    player->Evaluate();
    {
        SCOPED_TRACE("the other tracks still play");
        ExpectNear(TamselAt(), {1, 0.75f, 0});
    }
}

TEST_F(TimelineTest, ParseFaults) {
    // Pairs of a faulty document and a part of its expected message. A key begins with its time,
    // so the position key [0, 1] holds one value, too few, while [0, 1, 2] beside [1, 1, 2, 3]
    // mixes two values with three.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"duration": 1})", "\"tracks\" must be a list"},
        {R"({"tracks": [{"path": "a", "wobble": []}]})", "unknown field 'wobble'"},
        {R"({"tracks": [{"path": "a", "position": [[0, 1]]}]})", "needs 2 to 3 values"},
        {R"({"tracks": [{"path": "a", "position": [[0, 1, 2], [1, 1, 2, 3]]}]})",
         "the same number of values"},
        {R"({"tracks": [{"path": "a", "clips": [[0, 3, true]]}]})", "a clip is [start, \"animation\", loop]"},
        {R"({"tracks": [{"path": "a", "active": [[2, 1]]}]})", "0 <= start <= end"},
        {R"({"tracks": [{"path": "a", "curve": "wobbly", "rotation": [[0, 1]]}]})", "unknown curve 'wobbly'"},
        {R"({"duration": -1, "tracks": []})", "must not be negative"},
    };
    for (const auto& [doc, message] : cases) {
        std::string error;
        EXPECT_EQ(TimelineAsset::Parse(Json::parse(doc), "Bad", error), nullptr) << doc;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    std::string error;
    // The clip starts at 4 and the active range ends at 5.5, so the later of the two becomes the
    // duration.
    auto lasting = TimelineAsset::Parse(
        Json::parse(R"({"tracks": [{"path": "a", "clips": [[4, "x"]], "active": [[0, 5.5]]}]})"), "Open",
        error);
    ASSERT_NE(lasting, nullptr) << error;
    EXPECT_EQ(lasting->Duration(), 5.5f) << "without a duration it lasts until its last time";
}

} // namespace
} // namespace eng::test
