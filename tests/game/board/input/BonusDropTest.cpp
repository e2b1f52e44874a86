#include <gtest/gtest.h>

#include "board/model/ItemConsume.h"
#include "board/scene/GameContentsManager.h"
#include "data/Prefs/OrderPrefs.h"
#include "tests/game/board/input/InputFixture.h"

struct BonusCase {
    const char* name;
    int level;       // of the two merged items
    bool bubbleFlag; // the bubble tutorial is done
    int wave, orderIndex;
    int mergeCountBefore;
    /// Items on the board after the merge beside the merged one and the two consumables.
    int extraItems;
    int mergeCountAfter;
    /// The group of the extra item when there is one.
    int extraGroup;
    bool extraInBubble;
};
class BonusDropTest : public InputFixture, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusDropTest, AMergeOntoANormalItem) {
    const BonusCase c = GetParam();
    Put(2, 3, MakeItem(101, c.level, ItemType::A));
    Put(4, 3, MakeItem(101, c.level, ItemType::A));
    Put(0, 8, MakeItem(21, 1, ItemType::Consumable));
    Put(1, 8, MakeItem(21, 2, ItemType::Consumable));
    Put(2, 8, MakeItem(11, 1, ItemType::Consumable));
    Board& board = Start();
    Main::GameContents()->UnlockContents(GameContentsManager::BUBBLE_TUTORIAL, c.bubbleFlag);
    Prefs::Get<OrderPrefs>()->SetCurrentWave(c.wave);
    Prefs::Get<OrderPrefs>()->SetCurrentOrderIdx(c.orderIndex);
    board.MergeCount = c.mergeCountBefore;
    DragCells(At(2, 3), At(4, 3));
    EXPECT_EQ(IdAt(4, 3), "101_" + std::to_string(c.level + 1));
    EXPECT_EQ(board.MergeCount, c.mergeCountAfter);
    ASSERT_EQ(Items().Count(), 4 + c.extraItems);
    if (c.extraItems == 0) return;
    const auto& extra = Items().Items().back();
    EXPECT_EQ(extra->Group(), c.extraGroup);
    EXPECT_EQ(extra->IsBubble(), c.extraInBubble);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BonusDropTest,
    ::testing::Values(
        // Below level 4 a merge only counts.
        BonusCase{"level3Counts", 2, true, 1, 0, 0, 0, 1, 0, false},
        // Before the bubble tutorial and before wave 6 order 9 nothing drops.
        BonusCase{"noBubbleIntroYet", 3, false, 6, 8, 0, 0, 1, 0, false},
        // From wave 6 order 9 the introduction drops a bubbled copy.
        BonusCase{"bubbleIntro", 3, false, 6, 9, 0, 1, 1, 101, true},
        // The 150th merge drops level 1 of the most frequent consumable group and restarts the count.
        BonusCase{"guaranteedConsumable", 3, true, 1, 0, 149, 1, 0, 21, false}),
    [](const auto& info) { return std::string(info.param.name); });
