// Finishing a chapter: the chapter and scene analytics in their order, the chapter picture over the change,
// the next chapter built and focused, and the frontier kept across restarts; finishing the table's last
// chapter keeps it on screen, done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Prefs/PlayPrefs.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "frame/scenes/UI_Loader.h"
#include "frame/utilities/Extensions.h"
#include "meta/MetaChapterObject.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UI_Image.h"

namespace {

class MetaChapterScenario : public MetaFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        ASSERT_TRUE(EnterMeta());
        MetaScene::IsBuildEffectOff = true;
    }
    /// Every spot of the current chapter bought through its button, scene by scene, as the frontier opens.
    void BuyChapterQuickly() {
        ASSERT_TRUE(Main::Data()->AddGold(20000));
        const uint32_t chapter = Chapter()->Chapter();
        for (const auto& scene : Chapter()->Scenes())
            for (const auto& group : scene->Groups()) {
                if (Chapter()->Chapter() != chapter) return;
                BuyGroupQuickly(scene->Scene(), group->Group());
            }
    }
    static std::string PictureName() {
        UI_Image* picture = Extensions::FindChild<UI_Image>(Loader()->GetGameObject(), UI_Loader::PICTURE);
        return picture && picture->Sprite() ? picture->Sprite()->name : std::string();
    }
};

TEST_F(MetaChapterScenario, FinishingChapterOneShowsItsPictureAndMovesOnToChapterTwo) {
    const size_t eventsBefore = Tracked().size();
    BuyChapterQuickly();
    EXPECT_EQ(Meta()->Chapter().Value(), 2u);
    EXPECT_EQ(Meta()->Scene().Value(), 1u);
    EXPECT_EQ(Meta()->Group().Value(), 1u);

    // The last purchase: the chapter's event, then the scene's, then the spot's, then the gold's.
    std::vector<std::string> events = MetaEventsSince(eventsBefore);
    ASSERT_GE(events.size(), 4u);
    std::vector<std::string> last(events.end() - 4, events.end());
    EXPECT_EQ(last, (std::vector<std::string>{"te_chapter_complete", "te_scene_completed",
                                              "te_magnifier_collect", "te_gold_use"}));
    const auto chapter = Tracked("te_chapter_complete").back().properties;
    EXPECT_EQ(chapter["completed_chapter_id"], 1);
    EXPECT_EQ(chapter["next_chapter_id"], 2);
    EXPECT_EQ(chapter["total_magnifiers"], 24);
    EXPECT_EQ(chapter["total_gold_earned"], 3720) << "the gold spent in the chapter";
    std::vector<std::string> keys;
    for (auto it = chapter.begin(); it != chapter.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> order{
        "completed_chapter_id",     "chapter_play_duration_sec", "total_magnifiers",
        "total_merges_in_chapter",  "total_energy_consumed",     "total_gold_earned",
        "total_exp_earned",         "ad_watch_count_in_chapter", "order_complete_count_in_chapter",
        "diamond_spent_in_chapter", "next_chapter_id",           "level_at_chapter_start",
        "level_at_chapter_complete"};
    ASSERT_GE(keys.size(), order.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + long(order.size())), order);
    const auto scene = Tracked("te_scene_completed").back().properties;
    EXPECT_EQ(scene["completed_scene_id"], 3);
    EXPECT_EQ(scene["is_chapter_completed"], true);
    EXPECT_EQ(scene["chapter_completion_rewards_info"].size(), 2u);
    EXPECT_EQ(Tracked("te_magnifier_collect").back().properties["is_chapter_completed"], true);

    // The change: screen hidden and camera input off behind the finished chapter's picture.
    ASSERT_TRUE(StepUntil([] { return MetaScene::Current()->IsChangingChapter(); }, 1));
    h->Step(2);
    EXPECT_EQ(Loader()->CurrentLoadingType(), LoadingType::ChapterComplete);
    EXPECT_EQ(PictureName(), "CH01_BG");
    EXPECT_FALSE(MetaInputController::AllowInput());
    EXPECT_FALSE(MetaScene::Current()->SceneUI()->IsShown());
    ASSERT_TRUE(StepUntil(MetaReady, 5));
    EXPECT_EQ(Chapter()->Chapter(), 2u);
    EXPECT_EQ(MetaScene::Current()->CurrentChapter(), 2u);
    EXPECT_TRUE(MetaInputController::AllowInput());
    EXPECT_TRUE(MetaScene::Current()->SceneUI()->IsShown());
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;

    // A restart comes back to chapter 2, its first spot open.
    h->FocusLost();
    ASSERT_TRUE(RestartToBoard());
    ASSERT_TRUE(EnterMeta());
    EXPECT_EQ(Chapter()->Chapter(), 2u);
    EXPECT_FALSE(Spot(1, 11)->IsPurchased());
    EXPECT_NE(Spot(1, 11)->Object()->PurchaseBtn(), nullptr);
}

TEST_F(MetaChapterScenario, TheLastChapterStaysOnScreenDoneAndAStartSnapshotSurvivesARestart) {
    BuyChapterQuickly();
    ASSERT_TRUE(StepUntil([] { return Chapter() && Chapter()->Chapter() == 2 && MetaReady(); }, 6));
    // Chapter 2's start was recorded when it was built, and is saved with the record.
    ASSERT_TRUE(Meta()->GetChapterCumulativeInfo(2).has_value());
    h->FocusLost();
    ASSERT_TRUE(RestartToBoard());
    ASSERT_TRUE(Meta()->GetChapterCumulativeInfo(2).has_value())
        << "the chapter's start kept across the restart";
    ASSERT_TRUE(EnterMeta());
    MetaScene::IsBuildEffectOff = true;
    BuyChapterQuickly();
    EXPECT_EQ(Meta()->Chapter().Value(), 3u);
    EXPECT_TRUE(Tracked("te_chapter_complete").back().properties["next_chapter_id"].is_null());
    ASSERT_TRUE(StepUntil(MetaReady, 6));
    // Past the table: its last chapter is shown, every spot bought, no button left.
    EXPECT_EQ(Chapter()->Chapter(), 2u);
    for (const auto& scene : Chapter()->Scenes()) {
        EXPECT_TRUE(scene->IsCompleted());
        EXPECT_TRUE(scene->Object()->GetGameObject()->ActiveSelf());
    }
    EXPECT_TRUE(MetaScene::Current()->SceneUI()->PurchaseButtons().empty());
    // Its closing timeline plays from its middle.
    ASSERT_NE(Chapter()->Object()->Director()->GetAsset(), nullptr);
    EXPECT_EQ(Chapter()->Object()->Director()->GetAsset()->Name(), "Cutscene_02_End");
}

TEST_F(MetaChapterScenario, TheDeveloperJumpReopensAChapterWhoseSpotsPayNoExperienceAgain) {
    BuyChapterQuickly();
    ASSERT_TRUE(StepUntil([] { return Chapter() && Chapter()->Chapter() == 2 && MetaReady(); }, 6));
    // Only unlocked chapters can be looked at, and only in the decoration scene.
    EXPECT_FALSE(Main::Meta()->NavigateToChapter(3));
    EXPECT_EQ(Chapter()->Chapter(), 2u);

    Main::Meta()->MoveChapter(1);
    ASSERT_TRUE(StepUntil([] { return Chapter() && Chapter()->Chapter() == 1 && MetaReady(); }, 6));
    EXPECT_EQ(Meta()->Chapter().Value(), 1u);
    EXPECT_EQ(Meta()->Group().Value(), 1u);
    MetaDecoItem* door = Spot(1, 11);
    EXPECT_FALSE(door->IsPurchased());
    EXPECT_TRUE(Meta()->GetDecoData(1, 1, 11).isExpReceived);
    const uint32_t exp = Prefs::Get<PlayPrefs>()->Exp().Value();
    const uint32_t level = Prefs::Get<PlayPrefs>()->Level().Value();
    door->Object()->PurchaseBtn()->OnClickButton();
    EXPECT_EQ(Prefs::Get<PlayPrefs>()->Exp().Value(), exp);
    EXPECT_EQ(Prefs::Get<PlayPrefs>()->Level().Value(), level);
    EXPECT_EQ(Tracked("te_magnifier_collect").back().properties["reward_xp"], 7);
}

} // namespace
