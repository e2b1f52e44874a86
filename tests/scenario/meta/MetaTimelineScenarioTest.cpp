// The chapter's timelines: the group being worked on posed at its opening, a group's timeline played to its
// end with the camera on the hero, the characters back to idle after it, and a later play or pose taking the
// player over without the earlier wait stopping it.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "meta/MetaChapterObject.h"
#include "tests/scenario/meta/MetaFixture.h"

namespace {

class MetaTimelineScenario : public MetaFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        ASSERT_TRUE(EnterMeta());
        view = Chapter()->Object();
        ASSERT_NE(view, nullptr);
        director = view->Director();
        ASSERT_NE(director, nullptr);
    }
    std::string Playing() const {
        return director->GetAsset() ? director->GetAsset()->Name() : std::string();
    }
    static std::string HeroAnimation(MetaChapterObject* v) {
        auto* figure = v->Hero()->GetComponent<eng::SkeletonAnimation>();
        return figure ? std::string(figure->CurrentAnimationName()) : std::string();
    }

    MetaChapterObject* view = nullptr;
    eng::TimelinePlayer* director = nullptr;
};

TEST_F(MetaTimelineScenario, TheGroupWorkedOnStandsInItsOpeningPose) {
    EXPECT_EQ(Playing(), "Cutscene_01_01_01");
    EXPECT_FALSE(director->IsPlaying()) << "posed: played one frame, then paused";
    EXPECT_EQ(director->GetTime(), 0);
    EXPECT_EQ(HeroAnimation(view), "A_Idle01");
}

TEST_F(MetaTimelineScenario, AGroupTimelinePlaysToItsEndWithTheCameraOnTheHero) {
    eng::Task<> play = view->PlayAnimation("01_02", 0.0f);
    StepFor(0.3);
    EXPECT_EQ(Playing(), "Cutscene_01_01_02");
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_TRUE(Camera()->IsAnimating()) << "following the hero";
    StepFor(1.5);
    EXPECT_EQ(HeroAnimation(view), "C_Walk");
    ASSERT_TRUE(StepUntil([&play] { return play.IsDone(); }, 4));
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_FALSE(Camera()->IsAnimating());
    EXPECT_EQ(HeroAnimation(view), "A_Idle01");
    // The hero stays where the timeline left it.
    const eng::Vec3 at = view->Hero()->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, 5.4f, 0.01);
}

TEST_F(MetaTimelineScenario, AnAbandonedPlayNeverStopsTheOneAfterIt) {
    eng::Task<> first = view->PlayAnimation("01_01", 0.0f);
    StepFor(1.0);
    // A skip poses the group, then the next group's timeline starts before the first would have ended.
    view->StopAnimation("01_01");
    eng::Task<> second = view->PlayAnimation("01_02", 0.0f);
    StepFor(2.4);
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(second.IsDone());
    EXPECT_EQ(Playing(), "Cutscene_01_01_02");
    EXPECT_TRUE(director->IsPlaying()) << "the first play's end did not stop the second";
    ASSERT_TRUE(StepUntil([&second] { return second.IsDone(); }, 3));
    EXPECT_FALSE(director->IsPlaying());
}

TEST_F(MetaTimelineScenario, AMissingTimelineCompletesAtOnce) {
    eng::Task<> play = view->PlayAnimation("09_09", 0.0f);
    EXPECT_TRUE(play.IsDone());
    EXPECT_EQ(Playing(), "Cutscene_01_01_01");
}

} // namespace
