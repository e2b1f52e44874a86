/*
 * Checks what each item model allows and what it changes: merging, dragging, tool use, rewards,
 * quest hand-in and removal. A case puts records, builds the board and fetches its models through
 * the At helper, then calls the model directly, without going through input. Effects are read from
 * the cell, the registry, the saved record and its dirty mark. SaveNow clears that mark, so it has
 * to come right before the step whose saving is in question.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "board/model/ItemConsume.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/model/ItemMagicTool.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/model/ItemOriginBattery.h"
#include "board/views/ItemNormalObject.h"
#include "data/CustomerQuestProperty.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ObjectManager.h"
#include "tests/game/board/model/BoardFixture.h"

namespace {

using ItemModelTest = BoardFixture;

// Gives null when the cell is empty or holds a model of another class, so it tests the kind as
// well as fetching the item. The index must lie on the board, because the cell is dereferenced
// unchecked.
template <class T> std::shared_ptr<T> At(Board& board, int x, int y) {
    return std::dynamic_pointer_cast<T>(board.At(x, y)->GetItem());
}

// The type in the record chooses the class, and types A and B share ItemNormal. The group then
// picks the variant: tool group 1 is a stamp and consumable group 21 pays out Dia.
TEST_F(ItemModelTest, CellBuildsTheModelOfTheSavedKind) {
    Put(0, 1, MakeItem(100, 1, ItemType::Origin));
    Put(0, 2, MakeItem(101, 1, ItemType::A));
    Put(0, 3, MakeItem(102, 1, ItemType::B));
    Put(0, 4, MakeItem(1, 4, ItemType::MagicTool));
    Put(0, 5, MakeItem(21, 1, ItemType::Consumable));
    Put(0, 6, MakeItem(501, 1, ItemType::CustomerQuest));
    Board& board = Build();
    EXPECT_NE(At<ItemOrigin>(board, 0, 1), nullptr);
    EXPECT_NE(At<ItemNormal>(board, 0, 2), nullptr);
    EXPECT_NE(At<ItemNormal>(board, 0, 3), nullptr);
    ASSERT_NE(At<ItemMagicTool>(board, 0, 4), nullptr);
    EXPECT_EQ(At<ItemMagicTool>(board, 0, 4)->ToolType(), MagicToolType::Stamp);
    ASSERT_NE(At<ItemConsume>(board, 0, 5), nullptr);
    EXPECT_EQ(At<ItemConsume>(board, 0, 5)->RewardKind(), RewardType::Dia);
    EXPECT_NE(At<ItemCustomerQuest>(board, 0, 6), nullptr);
    for (int y = 1; y <= 6; ++y)
        EXPECT_NE(board.At(0, y)->GetItem()->GetItemObject(), nullptr) << y;
    // The object is named after the model class and the cell index.
    EXPECT_EQ(board.At(0, 2)->GetItem()->GetItemObject()->GetGameObject()->GetName(), "ItemNormal[0, 2]");
}

// A boxed item opens in two steps. A merge on a directly adjacent cell turns Box into Frozen, and
// a merge onto the frozen item itself turns it into Normal. The merge at {3, 3} reaches {3, 4}
// above it but not the diagonal {2, 2}, and it does not take the frozen {4, 3} a step further.
TEST_F(ItemModelTest, MergeRaisesTheLevelSavesAndOpensBoxesInTwoSteps) {
    Put(3, 3, MakeItem(101, 2, ItemType::A));
    Put(3, 4, MakeItem(101, 1, ItemType::A, ItemState::Box));
    Put(4, 3, MakeItem(102, 1, ItemType::B, ItemState::Frozen));
    Put(2, 2, MakeItem(101, 1, ItemType::A, ItemState::Box));
    Board& board = Build();
    auto target = At<ItemNormal>(board, 3, 3);
    auto boxed = At<ItemNormal>(board, 3, 4);
    auto frozen = At<ItemNormal>(board, 4, 3);
    // The board must be saved first, or the dirty check below would pass on changes left from
    // setting up.
    SaveNow();
    target->OnMerged();
    EXPECT_EQ(target->Value(), 3);
    EXPECT_EQ(Prefs::Get<BoardPrefs>()->Cells().at("3_3")->itemData->value, 3);
    EXPECT_TRUE(BoardDirty());
    EXPECT_TRUE(boxed->IsFrozen());
    EXPECT_TRUE(frozen->IsFrozen()) << "a frozen neighbour stays frozen";
    EXPECT_EQ(At<ItemNormal>(board, 2, 2)->Data()->state, ItemState::Box) << "diagonals are no neighbours";
    EXPECT_FALSE(boxed->CanDrag());
    EXPECT_TRUE(boxed->CanMerge()) << "a frozen item may be merged onto";
    // The item itself is now the merge target, which is the second step.
    boxed->OnMerged();
    EXPECT_EQ(boxed->Data()->state, ItemState::Normal);
    EXPECT_TRUE(boxed->CanDrag());
}

// Level 9 is the top of group 101, so CanMerge refuses. OnMerged is called directly to show that
// it keeps the value at 9 and still opens the box below.
TEST_F(ItemModelTest, TopLevelMergeKeepsTheValueButStillUnboxes) {
    Put(3, 3, MakeItem(101, 9, ItemType::A));
    Put(3, 2, MakeItem(101, 1, ItemType::A, ItemState::Box));
    Board& board = Build();
    auto top = At<ItemNormal>(board, 3, 3);
    ASSERT_TRUE(top->IsHighest());
    EXPECT_FALSE(top->CanMerge());
    top->OnMerged();
    EXPECT_EQ(top->Value(), 9);
    EXPECT_TRUE(At<ItemNormal>(board, 3, 2)->IsFrozen());
}

TEST_F(ItemModelTest, SelectionAndDragRules) {
    Put(1, 1, MakeItem(101, 2, ItemType::A));
    Put(1, 2, MakeItem(101, 2, ItemType::A, ItemState::Box));
    Board& board = Build();
    auto item = At<ItemNormal>(board, 1, 1);
    EXPECT_TRUE(item->CanDrag());
    EXPECT_FALSE(At<ItemNormal>(board, 1, 2)->CanMerge()) << "boxed";
    // An item whose view is the parked one cannot be dragged; emptying the hook again lifts that
    // for the steps below.
    BoardServices::returnObject = [&] { return item->GetItemObject(); };
    EXPECT_FALSE(item->CanDrag()) << "the parked sold item";
    BoardServices::returnObject = {};
    BoardSceneState::Set(GameState::InTutorial);
    EXPECT_FALSE(item->CanSelect());
    // The skip lets this one item through while the tutorial blocks the others.
    item->SetSkipCondition(true);
    EXPECT_TRUE(item->CanDrag());
    // Passing through Playing makes the next line a new entry into the tutorial, and that entry
    // drops the skip. An exemption therefore has to be given again each time.
    BoardSceneState::Set(GameState::Playing);
    BoardSceneState::Set(GameState::InTutorial);
    EXPECT_FALSE(item->CanSelect()) << "entering the tutorial resets the skip";
    BoardSceneState::Set(GameState::Playing);
    auto bubble = std::make_shared<BubbleData>();
    bubble->BubbleFinishTime = FromNow(60);
    // A bubble bars both dragging and merging, even in a game state that allows them.
    item->SetBubble(bubble);
    EXPECT_TRUE(item->IsBubble());
    EXPECT_FALSE(item->CanDrag());
    EXPECT_FALSE(item->CanMerge());
}

TEST_F(ItemModelTest, BubbleAndChestLockChangesMarkTheBoardRecord) {
    Put(1, 1, MakeItem(101, 2, ItemType::A));
    Put(2, 2, MakeItem(10, 1, ItemType::Origin));
    Board& board = Build();
    auto item = At<ItemNormal>(board, 1, 1);
    auto chest = At<ItemOrigin>(board, 2, 2);
    // A chest without any saved unlock data starts out locked.
    ASSERT_TRUE(chest->IsLocked());
    SaveNow();
    ASSERT_FALSE(BoardDirty());
    // There was no bubble to remove, yet the call still marks the record: the setter does not
    // compare old and new.
    item->SetBubble(nullptr);
    EXPECT_TRUE(BoardDirty());
    SaveNow();
    // Default unlock data has no lock set, so assigning it opens the chest.
    auto unlock = std::make_shared<OriginUnlockData>();
    chest->SetUnlock(unlock);
    EXPECT_TRUE(BoardDirty());
    EXPECT_FALSE(chest->IsLocked());
}

TEST_F(ItemModelTest, RemovalEmptiesOnlyACellThatStillHoldsTheItem) {
    Put(1, 1, MakeItem(101, 2, ItemType::A));
    Put(5, 5, MakeItem(102, 1, ItemType::B));
    Board& board = Build();
    std::shared_ptr<Item> moved = board.At(1, 1)->GetItem();
    std::shared_ptr<Item> newcomer = board.At(5, 5)->GetItem();
    // The item left its cell for a drag and another item took the cell meanwhile.
    board.At(1, 1)->RemoveItemTemporary();
    board.At(1, 1)->SetItem(newcomer);
    // The removed item still remembers {1, 1}, which now belongs to the newcomer. Emptying the
    // remembered cell without checking who stands on it would wipe the newcomer from the board and
    // from the save.
    Items().Remove(moved, true);
    EXPECT_EQ(board.At(1, 1)->GetItem(), newcomer);
    EXPECT_EQ(Prefs::Get<BoardPrefs>()->Cells().at("1_1")->itemData, newcomer->Data());
    // Removed while it still stands on its cell: the cell is emptied and saved.
    Items().Remove(newcomer, true);
    EXPECT_EQ(board.At(1, 1)->GetItem(), nullptr);
    EXPECT_FALSE(Prefs::Get<BoardPrefs>()->Cells().at("1_1")->HasItem());
}

TEST_F(ItemModelTest, DowngradeLowersOneLevelAndStopsAtLevelOne) {
    Put(1, 1, MakeItem(101, 2, ItemType::A));
    Board& board = Build();
    auto item = At<ItemNormal>(board, 1, 1);
    item->OnDowngrade();
    EXPECT_EQ(item->Value(), 1);
    // The second call starts at level 1 and must leave it there, since level 0 is no valid result.
    item->OnDowngrade();
    EXPECT_EQ(item->Value(), 1);
}

// One use of a tool: the tool's group and value, and the cell index of the item it is tried on,
// which must be one of the cells filled by the case.
struct ToolCase {
    const char* name;
    int toolGroup;
    int toolValue;
    IntPair target;
    bool expected;
};

// Each cell holds one kind of target so the rows can refer to it by index. A stamp's value sets
// how high it reaches: value 4 takes the level 6 item at {0, 1} and refuses level 7 at {0, 2},
// which value 5 takes.
TEST_F(ItemModelTest, ToolUseTestByToolAndTarget) {
    Put(0, 1, MakeItem(101, 6, ItemType::A));
    Put(0, 2, MakeItem(101, 7, ItemType::A));
    Put(0, 3, MakeItem(101, 1, ItemType::A));
    Put(0, 4, MakeItem(501, 1, ItemType::CustomerQuest));
    Put(0, 5, MakeItem(501, 2, ItemType::CustomerQuest));
    Put(0, 6, MakeItem(100, 3, ItemType::Origin));
    Put(0, 7, MakeItem(100, 8, ItemType::Origin));
    Put(1, 1, MakeItem(10, 1, ItemType::Origin));
    Put(1, 2, MakeItem(10, 2, ItemType::Origin));
    Put(1, 3, MakeItem(101, 9, ItemType::A));
    Put(1, 4, MakeItem(2, 5, ItemType::MagicTool));
    Put(1, 5, MakeItem(101, 2, ItemType::A, ItemState::Box));
    Board& board = Build();
    auto unlocking = At<ItemOrigin>(board, 1, 2);
    // Both chests are locked, but only this one has a running timer. That difference is what the
    // opener rows rely on: it accepts {1, 1} and refuses {1, 2}.
    auto timer = std::make_shared<OriginUnlockData>();
    timer->isLocked = true;
    timer->unlockFinishTime = FromNow(600);
    unlocking->SetUnlock(timer);
    // The first number is the tool group: 1 stamp, 2 scissors, 3 clock, 4 dart, 5 joker, 6 opener.
    // Scissors need a target above level 1, while joker and clock need one below the top. Two
    // scissors of the same value are judged as an ordinary merge instead of a tool use.
    const std::vector<ToolCase> cases = {
        {"stamp 4 takes level 6", 1, 4, {0, 1}, true},
        {"stamp 4 refuses level 7", 1, 4, {0, 2}, false},
        {"stamp 5 takes level 7", 1, 5, {0, 2}, true},
        {"stamp 3 has no reach", 1, 3, {0, 3}, false},
        {"stamp takes a quest item at any level", 1, 4, {0, 4}, true},
        {"scissors refuse level 1", 2, 6, {0, 3}, false},
        {"scissors refuse a level-1 quest item", 2, 6, {0, 4}, false},
        {"scissors cut a level-2 quest item", 2, 6, {0, 5}, true},
        {"two equal tools merge", 2, 5, {1, 4}, true},
        {"clock charges a generator", 3, 1, {0, 6}, true},
        {"clock refuses a top-level generator", 3, 4, {0, 7}, false},
        {"clock takes a locked chest that spawns", 3, 4, {1, 1}, true},
        {"opener opens a locked chest", 6, 1, {1, 1}, true},
        {"opener refuses an unlocking chest", 6, 1, {1, 2}, false},
        {"opener refuses a normal item", 6, 1, {0, 1}, false},
        {"joker refuses the top level", 5, 1, {1, 3}, false},
        {"joker raises a normal item", 5, 1, {0, 2}, true},
        {"no tool takes a boxed item", 5, 1, {1, 5}, false},
        {"dart takes nothing", 4, 6, {0, 1}, false},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its tool on the same corner cell, which holds no target, and removes it
        // at the end so the next tool finds the cell empty.
        board.At(6, 8)->GenerateItem(MakeItem(c.toolGroup, c.toolValue, ItemType::MagicTool));
        auto tool = At<ItemMagicTool>(board, 6, 8);
        ASSERT_NE(tool, nullptr);
        // The tool is asked about the target, not the other way round; only CanMerge is called, so
        // the targets stay unchanged for later rows.
        EXPECT_EQ(tool->CanMerge(board.At(c.target.x, c.target.y)->GetItem().get()), c.expected);
        Items().Remove(tool, false);
    }
}

// The target is only level 3 and the value 6 stamp reaches level 10, so its refusal is due to the
// bubble and not to the level.
TEST_F(ItemModelTest, StampLimitsAndBubbledTargets) {
    Put(0, 1, MakeItem(101, 3, ItemType::A));
    Board& board = Build();
    std::shared_ptr<Item> target = board.At(0, 1)->GetItem();
    auto bubble = std::make_shared<BubbleData>();
    bubble->BubbleFinishTime = FromNow(60);
    target->SetBubble(bubble);
    for (int tool : {1, 4, 5}) {
        board.At(6, 8)->GenerateItem(MakeItem(tool, 6, ItemType::MagicTool));
        auto magic = At<ItemMagicTool>(board, 6, 8);
        EXPECT_FALSE(magic->CanMerge(target.get())) << tool;
        Items().Remove(magic, false);
    }
    board.At(6, 8)->GenerateItem(MakeItem(1, 6, ItemType::MagicTool));
    EXPECT_EQ(At<ItemMagicTool>(board, 6, 8)->GetMaxTargetLevel(), 10);
}

// The stamp of value 4 reaches level 6, so during its drag the item at y 1 stays bright and shows
// its level, while the level 7 item at y 2 goes to half brightness. The frozen item at y 3 is left
// out of the marking.
TEST_F(ItemModelTest, ToolDragGreysOutTheItemsItCannotBeUsedOn) {
    Put(0, 1, MakeItem(101, 6, ItemType::A));
    Put(0, 2, MakeItem(101, 7, ItemType::A));
    Put(0, 3, MakeItem(101, 2, ItemType::A, ItemState::Frozen));
    Put(6, 8, MakeItem(1, 4, ItemType::MagicTool));
    Board& board = Build();
    auto tool = At<ItemMagicTool>(board, 6, 8);
    // Looks the sprite up by row in column 0 on each call, so it reads the colour as it is at that
    // moment.
    auto sprite = [&](int y) {
        return board.At(0, y)
            ->GetItem()
            ->GetItemObject()
            ->GetGameObject()
            ->GetComponentInChildren<eng::SpriteRenderer>(true);
    };
    auto level = [&](int y) {
        return board.At(0, y)->GetItem()->GetItemObject()->GetGameObject()->FindChild("Level")->ActiveSelf();
    };
    GameEvents::OnMagicToolDrag.Raise(tool.get());
    EXPECT_EQ(sprite(1)->GetColor().r, 1.0f);
    EXPECT_TRUE(level(1));
    EXPECT_EQ(sprite(2)->GetColor().r, 0.5f);
    EXPECT_FALSE(level(2));
    EXPECT_FLOAT_EQ(sprite(3)->GetColor().a, 0.8f) << "a frozen item keeps its look";
    // A null tool means the drag has ended: colours go back to full and the level labels are
    // hidden again, also on items that were valid targets.
    GameEvents::OnMagicToolDrag.Raise(nullptr);
    EXPECT_EQ(sprite(2)->GetColor().r, 1.0f);
    EXPECT_FALSE(level(1));
}

// Level 2 of group 11 is worth 30 gold. The balance is checked with no time passing after the
// call, so the reward is booked at once and does not wait for the flight.
TEST_F(ItemModelTest, ConsumableGrantsItsRewardAndFliesIt) {
    Put(2, 2, MakeItem(11, 2, ItemType::Consumable));
    Board& board = Build();
    auto consume = At<ItemConsume>(board, 2, 2);
    std::vector<RewardItem> flown;
    // Takes the place of the reward flight and records what would have been flown.
    BoardServices::collect = [&](const RewardItem& reward, eng::Vec2) { flown.push_back(reward); };
    const int64_t before = Prefs::Get<CurrencyPrefs>()->Gold().Value();
    consume->GetConsume();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), before + 30);
    ASSERT_EQ(flown.size(), 1u);
    EXPECT_EQ(flown[0].rewardType, RewardType::Gold);
    EXPECT_EQ(flown[0].qty, 30);
}

// Level 3 is the top of group 501 and only that level can be handed in; the level 2 item must make
// no progress and stay. A hand-in counts progress, raises the refresh event and frees the cell at
// once, while the view flies on for a short time.
TEST_F(ItemModelTest, TopLevelQuestItemIsHandedInToItsQuestCell) {
    Put(1, 1, MakeItem(501, 3, ItemType::CustomerQuest));
    Put(1, 2, MakeItem(501, 2, ItemType::CustomerQuest));
    CustomerQuestProperty quest;
    quest.id = 7;
    quest.mergeItemGroup = 501;
    std::vector<int> progressed;
    int refreshed = 0;
    // The hook returns the address of the local quest, so it may only be called while this case is
    // running.
    BoardServices::getQuestPropertyByGroup = [&](int group) { return group == 501 ? &quest : nullptr; };
    BoardServices::customerQuestCellPosition = [](int id) -> std::optional<eng::Vec3> {
        return id == 7 ? std::optional<eng::Vec3>(eng::Vec3{2, 6, 0}) : std::nullopt;
    };
    BoardServices::addQuestProgress = [&](int id) { progressed.push_back(id); };
    GameEvents::OnCustomerQuestAdded.Add(this, [&] { ++refreshed; });
    Board& board = Build();
    auto top = At<ItemCustomerQuest>(board, 1, 1);
    auto lower = At<ItemCustomerQuest>(board, 1, 2);
    // The view is fetched before the hand-in because it is still checked after the item has left
    // the board.
    ItemObject* view = top->GetItemObject();
    lower->GetProgress().Forget("below the top");
    EXPECT_TRUE(progressed.empty());
    top->GetProgress().Forget("hand-in");
    EXPECT_EQ(progressed, (std::vector<int>{7}));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(board.At(1, 1)->GetItem(), nullptr);
    EXPECT_EQ(Items().Count(), 1);
    // The model is gone from cell and registry, but the view is still tracked and drawn at the
    // flight order 9.
    EXPECT_EQ(view->Order(), 9);
    EXPECT_TRUE(Main::Object()->IsTracked(view));
    h->Advance(0.8);
    EXPECT_FALSE(Main::Object()->IsTracked(view)) << "the view is back in its pool after the flight";
}

} // namespace

namespace {

// The collection log counts levels gained in play. Building the same board again must not add to
// it, or every start of the game would inflate the counts, and neither must a generator that saves
// a changed charge.
TEST_F(ItemModelTest, OnlyANewLevelCountsInTheCollectionNotAReloadOrARecharge) {
    Put(0, 1, MakeItem(100, 1, ItemType::Origin));
    Put(3, 3, MakeItem(101, 2, ItemType::A));
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    // Reads the log under the key group_value, such as 101_2.
    const auto count = [log](int group, int value) {
        return log->GetActionCount(GameActionType::COLLECTION_REGISTER, fmt::format("{}_{}", group, value));
    };
    // Without views: an old board's views would outlive its cells here.
    Build(false);
    // Taken after the first build, so the two reloads below are measured by themselves.
    const int generatorBefore = count(100, 1);
    const int itemBefore = count(101, 2);
    for (int load = 0; load < 2; ++load)
        Build(false);
    EXPECT_EQ(count(100, 1), generatorBefore) << "a reload of the same board";
    EXPECT_EQ(count(101, 2), itemBefore);

    auto generator = At<ItemOrigin>(GetBoard(), 0, 1);
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(generator->Battery(), nullptr);
    // Using a charge changes the generator's record but not its level, so its count must stand
    // still.
    generator->Battery()->Consume(1);
    EXPECT_EQ(count(100, 1), generatorBefore) << "a saved charge change";

    // The merge takes the item from level 2 to 3, and 101_3 has not been registered before, so its
    // count is exactly 1.
    At<ItemNormal>(GetBoard(), 3, 3)->OnMerged();
    EXPECT_EQ(count(101, 3), 1) << "the merged level is registered";
}

// A merge is valid only while the cell still holds the item. If OnMerged trusted the remembered
// cell, the value would rise to 3 and the item would be written back to a cell that has been
// freed, bringing it back to the board.
TEST_F(ItemModelTest, AnItemOffItsCellNeitherMergesNorSavesItselfBack) {
    Put(3, 3, MakeItem(101, 2, ItemType::A));
    Board& board = Build();
    std::shared_ptr<Item> item = board.At(3, 3)->GetItem();
    // Handed in or dragged away: the cell lets go, the model still remembers it.
    board.At(3, 3)->SetItem(nullptr);
    item->OnMerged();
    EXPECT_EQ(item->Value(), 2);
    EXPECT_EQ(board.At(3, 3)->GetItem(), nullptr) << "the cell is not taken back";
}

} // namespace
