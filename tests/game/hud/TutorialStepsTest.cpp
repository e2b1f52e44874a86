// Which tutorial step runs next for a saved state, the level-unlock lists and the spotlight's shrink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "hud/GameSceneTutorial.h"
#include "hud/MetaSceneTutorial.h"
#include "hud/UI_Focus.h"
#include "tests/game/TestGame.h"

namespace {

using Keys = std::vector<std::string>;

// The lists belong to one exact level and do not add up: level 4 has an empty board list although
// level 3 unlocked the inventory step. Their order counts too, as level 1 must name level_reward
// before collection_book.
TEST(TutorialLevelKeys, EachLevelListsTheStepsItUnlocks) {
    struct Case {
        uint32_t level;
        Keys board;
        Keys meta;
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {}, {"level_reward", "collection_book"}},
        {2, {}, {}},
        {3, {"unlock_inventory"}, {"roulette"}},
        {4, {}, {"pass"}},
        {5, {}, {}},
        {6, {"daily_quest"}, {}},
        {7, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameSceneTutorial::GetKeysByLevel(c.level), c.board);
        EXPECT_EQ(MetaSceneTutorial::GetKeysByLevel(c.level), c.meta);
    }
}

// The factors fit a 1080 by 1920 reference, whose width over height is 0.5625. For 1536 by 2048
// the ratio is 0.75, and 0.5625 / 0.75 gives 0.75. Taller screens such as 1080 by 2400 stop at 1,
// a square one would give 0.5625 and is raised to 0.65, and a width of 0 falls back to 1.
TEST(FocusScale, WiderScreensShrinkTheSpotlightWithinItsBounds) {
    struct Case {
        float w, h, factor;
    };
    const Case cases[] = {
        {1080, 1920, 1},     {1080, 2400, 1},     {1536, 2048, 0.75f}, {1440, 1920, 0.75f},
        {1000, 1000, 0.65f}, {1920, 1080, 0.65f}, {0, 1920, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_NEAR(UI_Focus::ScaleFactorFor(c.w, c.h), c.factor, 1e-4f);
    }
    // The hole of a 700 request at factor 0.75.
    EXPECT_NEAR(700 * UI_Focus::ScaleFactorFor(1536, 2048), 525, 1e-3f);
}

// Puts the saved state in place directly instead of playing the steps: finished steps are flags in
// SimplePrefs, the player level sits in PlayPrefs.
class TutorialStepOrder : public TestGame {
protected:
    // The flag's key is the scene's prefix followed by the step name, so the board and the
    // decoration scene need their own prefix here.
    static void Done(const char* prefix, std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            Prefs::Get<SimplePrefs>()->Set(std::string(prefix) + key, true);
    }
    static void SetLevel(uint32_t level) { Prefs::Get<PlayPrefs>()->Level().SetValue(level); }
};

TEST_F(TutorialStepOrder, TheBoardRunsTheFirstPendingStepWhoseLevelIsReached) {
    // One object answers all the questions of this test while the prefs change underneath, so the
    // next step has to be worked out from the saved state on each call.
    GameSceneTutorial tutorial;
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "first_merge");
    Done(GameSceneTutorial::KEY_PREFIX, {"first_merge", "second_merge"});
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "third_merge");
    EXPECT_TRUE(GameSceneTutorial::IsCompleted("second_merge"));

    // These are the remaining steps before the ones that wait for a level. With them done, level 0
    // has nothing left to run.
    Done(GameSceneTutorial::KEY_PREFIX,
         {"third_merge", "fourth_spawn", "fifth_spawn", "sixth_merge", "seventh_merge",
          "eighth_ordercomplete", "ninth_gometa", "show_item_collection"});
    struct Case {
        uint32_t level;
        bool inventoryDone;
        std::optional<std::string> next;
    };
    // A step's level is a minimum: unlock_inventory from level 3 is still offered at 5 and 6 while
    // pending. It also comes before daily_quest, which shows up at level 6 only once the inventory
    // step is done.
    const Case cases[] = {
        {0, false, std::nullopt},       {2, false, std::nullopt}, {3, false, "unlock_inventory"},
        {5, false, "unlock_inventory"}, {5, true, std::nullopt},  {6, false, "unlock_inventory"},
        {6, true, "daily_quest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " inventory " << c.inventoryDone);
        SetLevel(c.level);
        // False is written as well as true because the rows share the same prefs. Without it the
        // flag set by the row {5, true} would still hold in the next row, which expects the
        // inventory step to be pending.
        Prefs::Get<SimplePrefs>()->Set(std::string(GameSceneTutorial::KEY_PREFIX) + "unlock_inventory",
                                       c.inventoryDone);
        EXPECT_EQ(tutorial.GetCurrentTutorialKey(), c.next);
    }
}

TEST_F(TutorialStepOrder, TheDecorationScenePointsBackOnlyAfterTheFirstPurchase) {
    MetaSceneTutorial tutorial;
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "first_deco");
    Done(MetaSceneTutorial::KEY_PREFIX, {"first_deco"});
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "go_merge");
    Done(MetaSceneTutorial::KEY_PREFIX, {"go_merge"});
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), std::nullopt);
    // At level 0 nothing was left after go_merge; raising the level is enough to bring up the next
    // steps, one after the other in list order.
    SetLevel(1);
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "level_reward");
    Done(MetaSceneTutorial::KEY_PREFIX, {"level_reward"});
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "collection_book");
    Done(MetaSceneTutorial::KEY_PREFIX, {"collection_book"});
    SetLevel(3);
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "roulette");
    Done(MetaSceneTutorial::KEY_PREFIX, {"roulette"});
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), std::nullopt);
    // Finishing roulette at level 3 left no step, so this answer comes from the new level alone.
    SetLevel(4);
    EXPECT_EQ(tutorial.GetCurrentTutorialKey(), "pass");
}

} // namespace
