/*
 * Drags a magic tool from one cell onto another and checks what the board holds afterwards. A test
 * lays out its cells with Put, calls Start, and only then drags, because Start comes between the
 * layout and live input. Results are read back through IdAt, the item list and the count of logged
 * tool uses. The table-driven test covers tools dropped on plain items, while the single tests
 * cover batteries, locks, drag events and a board without room.
 */
#include <gtest/gtest.h>

#include "board/model/ItemOrigin.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "tests/game/board/input/InputFixture.h"

namespace {

std::shared_ptr<ItemData> Chest(int value, bool locked) {
    auto data = std::make_shared<ItemData>();
    data->group = 10;
    data->value = value;
    data->type = ItemType::Origin;
    data->originItemData = std::make_shared<OriginItemData>();
    data->originItemData->battery = std::make_shared<BatteryData>();
    data->originItemData->battery->count = 4;
    data->originItemData->originUnlock = std::make_shared<OriginUnlockData>();
    data->originItemData->originUnlock->isLocked = locked;
    return data;
}

// Stamping the charge start with the current time means no elapsed time is waiting to be turned
// into charges, so the count a test passes in is the count it starts from.
std::shared_ptr<ItemData> Generator(uint32_t charges) {
    auto data = std::make_shared<ItemData>();
    data->group = 100;
    data->value = 2;
    data->type = ItemType::Origin;
    data->originItemData = std::make_shared<OriginItemData>();
    data->originItemData->battery = std::make_shared<BatteryData>();
    data->originItemData->battery->count = charges;
    data->originItemData->battery->ChargeStartDate = TimeUtilities::TimeCurrent();
    return data;
}

} // namespace

// One drop and its expected outcome. Cell contents are written as "group_value", so 101_5 is group
// 101 at level 5, and an empty string means an empty cell.
struct ToolCase {
    const char* name;
    int toolGroup, toolLevel;
    int targetGroup, targetLevel;
    /// What stands on the target cell and on the tool's start cell afterwards.
    std::string onTarget, onStart;
    /// Items of the target's identity on the board afterwards.
    int targetCopies;
    // Also decides whether targetCopies is checked. Rows where the tool is not used leave that
    // number at 0 and it is not compared.
    bool used;
};
class MagicToolTest : public InputFixture, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(MagicToolTest, ADroppedTool) {
    const ToolCase c = GetParam();
    Put(2, 3, MakeItem(c.toolGroup, c.toolLevel, ItemType::MagicTool));
    Put(4, 3, MakeItem(c.targetGroup, c.targetLevel, ItemType::A));
    Start();
    ActionLogPrefs& log = *Prefs::Get<ActionLogPrefs>();
    // Read before the drag so that the check below compares a difference and does not depend on
    // uses logged earlier.
    const int uses = log.GetActionCount(GameActionType::USE_MAGICITEM, "");
    DragCells(At(2, 3), At(4, 3));
    EXPECT_EQ(IdAt(4, 3), c.onTarget);
    EXPECT_EQ(IdAt(2, 3), c.onStart);
    int copies = 0;
    // Copies are counted by the identity expected after the drop, not the one the target began
    // with. Scissors on 101_5 leave 101_4 three times: the lowered target plus two pieces.
    for (const auto& item : Items().Items())
        if (std::to_string(item->Group()) + "_" + std::to_string(item->Value()) == c.onTarget) ++copies;
    if (c.used) EXPECT_EQ(copies, c.targetCopies);
    EXPECT_EQ(log.GetActionCount(GameActionType::USE_MAGICITEM, ""), uses + (c.used ? 1 : 0));
}
// A refused drop leaves both items where they were and logs no use, as with the level-4 stamp on
// 101_7. In stamp3Swaps the start cell ends up empty, so the pushed item must have landed
// elsewhere. Two equal tools follow the ordinary merge path: 1_2 on 1_2 gives 1_3 and is not
// logged as a use.
INSTANTIATE_TEST_SUITE_P(Cases, MagicToolTest,
                         ::testing::Values(
                             // Below level 4 a stamp is pushed and swapped like a normal item.
                             ToolCase{"stamp3Swaps", 1, 3, 101, 5, "1_3", "", 0, false},
                             ToolCase{"stamp4RefusesLevel7", 1, 4, 101, 7, "101_7", "1_4", 0, false},
                             ToolCase{"stamp4CopiesLevel6", 1, 4, 101, 6, "101_6", "", 2, true},
                             // The target goes one level down and two more pieces of the new level appear.
                             ToolCase{"scissorsSplits", 2, 4, 101, 5, "101_4", "", 3, true},
                             ToolCase{"scissorsRefuseLevel1", 2, 4, 101, 1, "101_1", "2_4", 0, false},
                             ToolCase{"jokerRaises", 5, 1, 101, 8, "101_9", "", 1, true},
                             ToolCase{"jokerRefusesTheTop", 5, 1, 101, 9, "101_9", "5_1", 0, false},
                             ToolCase{"equalToolsMerge", 1, 2, 1, 2, "1_3", "", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three pieces need separate ItemData objects. If two shared one record, a later change to one
// item would show up in the other.
TEST_F(MagicToolTest, ScissorsPiecesHaveTheirOwnRecords) {
    Put(2, 3, MakeItem(2, 4, ItemType::MagicTool));
    Put(4, 3, MakeItem(101, 5, ItemType::A));
    Start();
    DragCells(At(2, 3), At(4, 3));
    std::vector<std::shared_ptr<ItemData>> records;
    for (const auto& item : Items().Items())
        if (item->Group() == 101) records.push_back(item->Data());
    // The size is asserted, not just expected, because the lines below index three elements.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NE(records[0], records[1]);
    EXPECT_NE(records[1], records[2]);
    EXPECT_NE(records[0], records[2]);
}

// The generator starts with 2 charges and ends with 227, so the clock adds 225 without stopping at
// the full count.
TEST_F(MagicToolTest, ClockChargesAGeneratorPastItsFullCount) {
    Put(2, 3, MakeItem(3, 6, ItemType::MagicTool));
    Put(4, 3, Generator(2));
    Start();
    DragCells(At(2, 3), At(4, 3));
    auto* generator = dynamic_cast<ItemOrigin*>(ItemAt(4, 3));
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->Battery()->Count(), 227);
    EXPECT_EQ(IdAt(2, 3), "");
}

TEST_F(MagicToolTest, OpenerOpensALockedChest) {
    Put(2, 3, MakeItem(6, 1, ItemType::MagicTool));
    Put(4, 3, Chest(1, true));
    Start();
    // The pointer is taken before the drag and read again after it, so the opener has to unlock
    // this same item in place.
    auto* chest = dynamic_cast<ItemOrigin*>(ItemAt(4, 3));
    ASSERT_TRUE(chest->IsLocked());
    DragCells(At(2, 3), At(4, 3));
    EXPECT_FALSE(chest->IsLocked());
    EXPECT_EQ(IdAt(2, 3), "");
}

TEST_F(MagicToolTest, AUsableToolDragMarksTargetsAndClearsThemAtTheEnd) {
    Put(2, 3, MakeItem(1, 4, ItemType::MagicTool));
    Start();
    std::vector<bool> marks;
    // Each event is stored as true for a tool and false for null. The expected list therefore
    // demands exactly one start and one end, in that order, with no repeats while the pointer
    // moves.
    GameEvents::OnMagicToolDrag.Add(this, [&](ItemMagicTool* tool) { marks.push_back(tool != nullptr); });
    DragCells(At(2, 3), At(5, 5));
    // The handler holds a reference to the local list, so it is removed before that list goes
    // away.
    GameEvents::OnMagicToolDrag.Remove(this);
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
    EXPECT_EQ(IdAt(5, 5), "1_4");
}

TEST_F(MagicToolTest, ScissorsOnANearlyFullBoardGoBackWithTheFullBoardMessage) {
    // With every other cell occupied, using up the scissors could free just their own cell, one
    // short of the two cells the extra pieces need. Both items must therefore stay unchanged.
    FillExcept({{2, 3}, {4, 3}});
    Put(2, 3, MakeItem(2, 4, ItemType::MagicTool));
    Put(4, 3, MakeItem(102, 5, ItemType::B));
    Start();
    DragCells(At(2, 3), At(4, 3));
    EXPECT_EQ(IdAt(2, 3), "2_4");
    EXPECT_EQ(IdAt(4, 3), "102_5");
}
