/*
 * Drives the order manager on a headless board and checks the open orders, the saved record, the
 * currencies and the analytics against each other. A hand-in runs in two stages: CompleteOrder
 * takes the items, grants the rewards and shortens the saved list within the call, while the
 * card's removal and the refill follow over later frames. Tests that look at the refill therefore
 * run FinishCompletions first. Items and saved orders are put in place before Build, and
 * LoadOrders comes after it. Two table-driven suites cover restoring saved orders and matching
 * requirements to items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/input/ItemController.h"
#include "board/model/Cell.h"
#include "board/orders/OrderMergeItemCell.h"
#include "board/orders/OrderStrip.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/assets/ObjectManager.h"
#include "frame/utilities/Extensions.h"
#include "meta/Character.h"
#include "meta/CharacterObject.h"
#include "OrderFixture.h"

namespace {

using Names = std::vector<std::string>;

/// Records what the order manager asks of the strip; a removal takes 0.15 s.
class FakeStrip : public OrderStrip {
public:
    eng::GameObject* root = eng::GameObject::Create("FakeStrip");
    std::vector<bool> scroll;
    int inserted = 0;

    eng::GameObject* CardRoot() override { return root; }
    void InsertOrder(Order&) override { ++inserted; }
    // The wait keeps a completion under way across several frames. If it returned at once, a
    // second hand-in could not overlap the first.
    eng::Task<> RemoveOrder(Order&) override { co_await eng::Delay(0.15); }
    void SetScrollEnabled(bool enabled) override { scroll.push_back(enabled); }
};

} // namespace

class OrderManagerTest : public OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        GameEvents::OnNewWaveStart.Add(this, [this] { ++waveEvents; });
        GameEvents::OnNewOrderAppear.Add(this, [this] { ++orderEvents; });
    }
    void TearDown() override {
        // The handlers capture this fixture, so they must be gone before it is destroyed; a later
        // raise would otherwise write to a dead counter.
        GameEvents::OnNewWaveStart.Remove(this);
        GameEvents::OnNewOrderAppear.Remove(this);
        OrderFixture::TearDown();
    }

    // Hands in an open order and runs frames until its refill is done. OpenOrder compares the
    // order number alone, so the number is unambiguous only while the open orders belong to one
    // wave. A failed assertion ends just this helper, and the calling test goes on.
    void CompleteAndFinish(int orderNum) {
        std::shared_ptr<Order> order = OpenOrder(orderNum);
        ASSERT_NE(order, nullptr) << orderNum;
        ASSERT_TRUE(Orders().CompleteOrder(order)) << orderNum;
        FinishCompletions();
    }

    int waveEvents = 0;
    int orderEvents = 0;
};

TEST_F(OrderManagerTest, FirstStartOfWaveOneOpensThreeOrdersAndReportsTheWave) {
    Build();
    Orders().LoadOrders();

    EXPECT_EQ(OpenOrders(), (Names{"1_0", "1_1", "1_2"}));
    EXPECT_EQ(Saved().Orders().size(), 3u);
    EXPECT_EQ(Saved().CurrentWave(), 1);
    // The index names the next row to open. Rows 0 to 2 are taken, so it reads 3.
    EXPECT_EQ(Saved().CurrentOrderIdx(), 3);
    // Exact equality needs a clock that stands still since LoadOrders, so no frames may be stepped
    // in between.
    EXPECT_EQ(Saved().LastWaveStartTime(), eng::UtcClock::NowTicks()) << "plain UTC ticks, no kind bits";
    EXPECT_EQ(orderEvents, 3);
    EXPECT_EQ(waveEvents, 0) << "the first start of wave 1 is no advance";
    const auto starts = Tracked("te_wave_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].properties["wave_id"], 1);
    EXPECT_EQ(starts[0].properties["total_orders"], 4);
    EXPECT_EQ(starts[0].properties["time_since_prev_wave_min"], 0.0);

    OrderCellObject* card = OpenOrder(0)->Object();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetGameObject()->GetName(), "Order[1_0]");
    EXPECT_EQ(card->ActiveSlots().size(), 1u);
    EXPECT_EQ(card->BasicRewards().size(), 2u);
    EXPECT_FALSE(card->IsCompleteShown());
}

// Presses the card's own button instead of calling CompleteOrder, so the link from button to
// manager is covered too. The checks before FinishCompletions belong to the press, those after it
// to the delayed part.
TEST_F(OrderManagerTest, CompletingTakesTheItemsGrantsTheRewardsAndOpensTheNextOrder) {
    Put(5, 4, MakeItem(101, 3, ItemType::A));
    Build();
    Orders().LoadOrders();
    std::shared_ptr<Order> order = OpenOrder(0);
    OrderCellObject* card = order->Object();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsCompleteShown());
    const int64_t gold = Currency().Gold().Value();

    Extensions::FindChild<eng::Button>(card->GetGameObject(), "CompleteBtn")->OnClick().Raise();

    // Everything that is saved changes in the press itself.
    EXPECT_EQ(GetBoard().At(5, 4)->GetItem(), nullptr);
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(Currency().Gold().Value(), gold + 35);
    EXPECT_EQ(ActionLog().GetActionCount(GameActionType::ORDER_COMPLETE, ""), 1);
    EXPECT_EQ(OpenOrders(), (Names{"1_1", "1_2"}));
    EXPECT_EQ(Saved().Orders().size(), 2u);
    EXPECT_FALSE(card->IsCompleteShown());
    EXPECT_EQ(Orders().CompletingCount(), 1);
    const auto sent = Tracked("te_order_complete");
    ASSERT_EQ(sent.size(), 1u);
    const auto& p = sent[0].properties;
    EXPECT_EQ(p["wave_id"], 1);
    EXPECT_EQ(p["order_index"], 0);
    ASSERT_EQ(p["required_items"].size(), 1u);
    EXPECT_EQ(p["required_items"][0]["item_type"], "A");
    EXPECT_EQ(p["reward_items"].size(), 2u);
    EXPECT_EQ(p["completion_order_in_wave"], 0);
    EXPECT_EQ(p["orders_remaining_in_wave"], 3) << "four orders, the one handed in no longer waits";
    EXPECT_EQ(p["wave_progress_ratio"], 0.0f);

    FinishCompletions();
    EXPECT_EQ(OpenOrders(), (Names{"1_1", "1_2", "1_3"}));
    EXPECT_EQ(Saved().CurrentOrderIdx(), 4);
    EXPECT_EQ(order->Object(), nullptr) << "the card went back to its pool";
    // The pool may give the same card to the new order 1_3, so the card is only required to have
    // let go of the old order, not to be empty.
    EXPECT_NE(card->GetOrder(), order.get());
    EXPECT_EQ(Currency().Gold().Value(), gold + 35) << "no second grant";
}

TEST_F(OrderManagerTest, TheLastOrderOfAWaveStartsTheNextWave) {
    // Exactly the five items the four orders ask for: order 0 takes 101_3, order 1 takes 101_4 and
    // orders 2 and 3 share the rest, which leaves the item count at 0.
    Put(0, 0, MakeItem(101, 3, ItemType::A));
    Put(1, 0, MakeItem(101, 4, ItemType::A));
    Put(2, 0, MakeItem(101, 2, ItemType::A));
    Put(3, 0, MakeItem(101, 2, ItemType::A));
    Put(4, 0, MakeItem(102, 1, ItemType::B));
    Build();
    Orders().LoadOrders();
    const int64_t gold = Currency().Gold().Value();
    const int64_t energy = Currency().Energy().Value();
    eng::LogCapture log;

    CompleteAndFinish(0);
    EXPECT_EQ(OpenOrders(), (Names{"1_1", "1_2", "1_3"}));
    CompleteAndFinish(1);
    // After order 0 the index is 4 and the wave has four rows, so this refill creates nothing. Two
    // open orders remain and the wave stays.
    EXPECT_TRUE(log.Contains("[OrderManager] Current wave exhausted. Created 0 orders."));
    EXPECT_EQ(OpenOrders(), (Names{"1_2", "1_3"}));
    CompleteAndFinish(2);
    EXPECT_EQ(waveEvents, 0);
    CompleteAndFinish(3);

    EXPECT_EQ(Saved().CurrentWave(), 2);
    EXPECT_EQ(Saved().CurrentOrderIdx(), 3);
    EXPECT_EQ(OpenOrders(), (Names{"2_0", "2_1", "2_2"}));
    EXPECT_EQ(waveEvents, 1);
    EXPECT_EQ(Currency().Gold().Value(), gold + 35 + 55 + 25 + 30);
    EXPECT_EQ(Currency().Energy().Value(), energy + 10);
    const auto starts = Tracked("te_wave_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].properties["wave_id"], 2);
    EXPECT_EQ(starts[1].properties["total_orders"], 3);
    const auto completes = Tracked("te_order_complete");
    ASSERT_EQ(completes.size(), 4u);
    // Three orders were finished before the fourth, so its place is 3, nothing remains and the
    // ratio is 3 / 4 = 0.75.
    EXPECT_EQ(completes[3].properties["completion_order_in_wave"], 3);
    EXPECT_EQ(completes[3].properties["orders_remaining_in_wave"], 0);
    EXPECT_EQ(completes[3].properties["wave_progress_ratio"], 0.75f);
    EXPECT_EQ(Items().Count(), 0);
}

// Clears the orders between the hand-in and its refill. The saved record already lacks the
// finished order, so the next load brings back two orders and fills the free place with row 3,
// which moves the index from 3 to 4.
TEST_F(OrderManagerTest, LeavingTheSceneDuringAHandInLeavesTheRefillToTheNextBuild) {
    Put(5, 4, MakeItem(101, 3, ItemType::A));
    Build();
    Orders().LoadOrders();
    const int64_t gold = Currency().Gold().Value();
    ASSERT_TRUE(Orders().CompleteOrder(OpenOrder(0)));

    Orders().Clear();
    h->Step(120);
    EXPECT_TRUE(OpenOrders().empty()) << "no order is opened outside a board build";
    EXPECT_EQ(Saved().Orders().size(), 2u);
    EXPECT_EQ(Currency().Gold().Value(), gold + 35) << "the rewards were granted with the hand-in";

    Orders().LoadOrders();
    EXPECT_EQ(OpenOrders(), (Names{"1_1", "1_2", "1_3"}));
    EXPECT_EQ(Saved().CurrentOrderIdx(), 4);
}

// No item was put on the board. The refusal must come before any change, so orders, gold, action
// log and analytics are all checked to be untouched.
TEST_F(OrderManagerTest, AnOrderWhoseItemsAreMissingIsNotHandedIn) {
    Build();
    Orders().LoadOrders();
    const int64_t gold = Currency().Gold().Value();

    EXPECT_FALSE(Orders().CompleteOrder(OpenOrder(0)));

    EXPECT_EQ(OpenOrders(), (Names{"1_0", "1_1", "1_2"}));
    EXPECT_EQ(Currency().Gold().Value(), gold);
    EXPECT_EQ(ActionLog().GetActionCount(GameActionType::ORDER_COMPLETE, ""), 0);
    EXPECT_TRUE(Tracked("te_order_complete").empty());
    EXPECT_EQ(Orders().CompletingCount(), 0);
}

TEST_F(OrderManagerTest, OverlappingCompletionsKeepTheStripFromScrolling) {
    FakeStrip strip;
    Orders().SetOrderStrip(&strip);
    Put(0, 0, MakeItem(101, 3, ItemType::A));
    Put(1, 0, MakeItem(101, 4, ItemType::A));
    Build();
    Orders().LoadOrders();
    EXPECT_EQ(strip.inserted, 3);
    EXPECT_EQ(OpenOrder(0)->Object()->GetTransform().Parent(), &strip.root->GetTransform());

    ASSERT_TRUE(Orders().CompleteOrder(OpenOrder(0)));
    // Few enough frames that the first removal is still waiting when the second hand-in starts.
    h->Step(3);
    ASSERT_TRUE(Orders().CompleteOrder(OpenOrder(1)));
    // The first completion locks the scrolling and the second finds it locked. Only the end of the
    // last one unlocks it, which adds the single true below.
    EXPECT_EQ(strip.scroll, (std::vector<bool>{false}));
    EXPECT_EQ(Orders().CompletingCount(), 2);
    FinishCompletions();
    EXPECT_EQ(strip.scroll, (std::vector<bool>{false, true}));
    EXPECT_EQ(OpenOrders(), (Names{"1_2", "1_3"}));
    // The strip is a local object, so the manager has to forget it before the test returns.
    Orders().SetOrderStrip(nullptr);
}

// A saved state and the result of loading it. savedNums holds row numbers of the current wave and
// may not be empty, because the test alters the first saved row.
struct RestoreCase {
    const char* name;
    std::vector<int> savedNums;
    int savedIdx;
    Names open;
    int idxAfter;
};

class OrderRestoreTest : public OrderFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(OrderRestoreTest, SavedOrdersComeBackAndFreePlacesAreFilled) {
    const RestoreCase& c = GetParam();
    const OrderWave* wave = Orders().CurrentWave();
    ASSERT_NE(wave, nullptr);
    std::vector<std::shared_ptr<OrderData>> saved;
    for (int num : c.savedNums) {
        auto data = std::make_shared<OrderData>();
        // A deep copy of the row: the reward change below would otherwise also alter the wave
        // table that the refill reads.
        data->property = std::make_shared<OrderProperty>(*wave->properties[size_t(num)]);
        saved.push_back(data);
    }
    // The saved copy of its row wins over the table.
    saved[0]->property->rewardItems = {RewardItem(RewardType::Dia, "", 7)};
    Saved().SetOrders(saved);
    Saved().SetCurrentOrderIdx(c.savedIdx);
    Build();

    Orders().LoadOrders();

    EXPECT_EQ(OpenOrders(), c.open);
    EXPECT_EQ(Saved().Orders().size(), c.open.size());
    EXPECT_EQ(Saved().CurrentOrderIdx(), c.idxAfter);
    EXPECT_TRUE(Tracked("te_wave_start").empty());
    EXPECT_EQ(Orders().Orders()[0]->Prop().rewardItems,
              (std::vector<RewardItem>{RewardItem(RewardType::Dia, "", 7)}));
}

// At most three orders open. Saved rows 0 to 3 lose the fourth and keep index 4. With row 0 and
// index 1, rows 1 and 2 are added and the index becomes 3. With row 2 and index 3, only row 3 is
// left to add, so the index becomes 4 and the third place stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, OrderRestoreTest,
                         ::testing::Values(RestoreCase{"FourSavedThreeBack",
                                                       {0, 1, 2, 3},
                                                       4,
                                                       {
                                                           "1_0",
                                                           "1_1",
                                                           "1_2",
                                                       },
                                                       4},
                                           RestoreCase{"OneSavedTwoNew", {0}, 1, {"1_0", "1_1", "1_2"}, 3},
                                           RestoreCase{"LastSavedWaveExhausted", {2}, 3, {"1_2", "1_3"}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
    const char* name;
    std::vector<std::pair<int, int>> needs;
    std::vector<std::pair<int, int>> board;
    /// Board position of an item that sits in a box, or -1.
    int boxedAt;
    bool canComplete;
};

class OrderMatchTest : public OrderFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(OrderMatchTest, EveryRequirementNeedsAnItemOfItsOwn) {
    const MatchCase& c = GetParam();
    for (int i = 0; i < int(c.board.size()); ++i)
        Put(i, 0,
            MakeItem(c.board[size_t(i)].first, c.board[size_t(i)].second, ItemType::A,
                     i == c.boxedAt ? ItemState::Box : ItemState::Normal));
    Build();
    std::vector<MergeItemProperty> needs;
    for (auto [group, value] : c.needs)
        needs.push_back(Need(group, value));
    std::shared_ptr<Order> order = Order::Create(Row(1, 0, needs, {RewardItem(RewardType::Gold, "", 10)}));
    const int before = Items().Count();
    const int64_t gold = Currency().Gold().Value();

    EXPECT_EQ(order->CanComplete(), c.canComplete);
    ASSERT_NE(order->Object(), nullptr);
    EXPECT_EQ(order->Object()->IsCompleteShown(), c.canComplete);
    EXPECT_EQ(Orders().CompleteOrder(order), c.canComplete);

    // One item goes per requirement: with two equal needs and two items, 2 - 2 = 0 remain. A
    // refused order takes nothing, not even an item that did match.
    EXPECT_EQ(Items().Count(), c.canComplete ? before - int(c.needs.size()) : before);
    EXPECT_EQ(Currency().Gold().Value(), gold + (c.canComplete ? 10 : 0));
    FinishCompletions();
}

// The repeated pairs show that a found item is used up: with one 101_2 on the board the second
// need finds nothing. An item in a box does not count. The distinct pair lies on the board in
// reverse, so the order of placing does not matter, and an order without needs is complete from
// the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderMatchTest,
    ::testing::Values(MatchCase{"RepeatedPairOneItem", {{101, 2}, {101, 2}}, {{101, 2}}, -1, false},
                      MatchCase{"RepeatedPairTwoItems", {{101, 2}, {101, 2}}, {{101, 2}, {101, 2}}, -1, true},
                      MatchCase{
                          "RepeatedPairSecondBoxed", {{101, 2}, {101, 2}}, {{101, 2}, {101, 2}}, 1, false},
                      MatchCase{"DistinctPairs", {{101, 2}, {102, 1}}, {{102, 1}, {101, 2}}, -1, true},
                      MatchCase{"OnlyItemBoxed", {{101, 3}}, {{101, 3}}, 0, false},
                      MatchCase{"NoRequirements", {}, {}, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderManagerTest, TheCardFollowsTheBoard) {
    Put(0, 0, MakeItem(101, 2, ItemType::A));
    Put(1, 0, MakeItem(102, 1, ItemType::B));
    Build();
    // Need() makes both requirements type A while the second item is made with type B. Its slot
    // still has to show as available, so group and value decide the match.
    std::shared_ptr<Order> order = Order::Create(Row(1, 0, {Need(101, 2), Need(102, 1)}));
    OrderCellObject* card = order->Object();
    ASSERT_NE(card, nullptr);
    // The argument true includes inactive objects; without it the unused third slot would not be
    // found.
    const auto slots = card->GetGameObject()->GetComponentsInChildren<OrderMergeItemCell>(true);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_FALSE(slots[2]->GetGameObject()->ActiveSelf()) << "two requirements use two of three slots";
    ASSERT_EQ(card->ActiveSlots().size(), 2u);
    EXPECT_EQ(card->FirstCell(), slots[0]);
    CharacterObject* view = card->CharacterView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCharacter(), nullptr);
    EXPECT_EQ(view->GetCharacter()->Id(), 5);
    const eng::Sprite* portrait = view->GetGameObject()->GetComponent<eng::Image>()->GetSprite();
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->name, "char_baker");
    EXPECT_GE(ActionLog().GetRegisteredCharacterCount(), 1) << "a customer counts as met";

    struct Step {
        const char* what;
        bool first, second, complete;
        const char* anim;
    };
    // Each check follows a board change with no frame stepped, so the card and the character must
    // react within the change itself.
    auto expect = [&](const Step& s) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(card->ActiveSlots()[0]->IsAvailable(), s.first);
        EXPECT_EQ(card->ActiveSlots()[1]->IsAvailable(), s.second);
        EXPECT_EQ(card->IsCompleteShown(), s.complete);
        EXPECT_EQ(card->IsGlowShown(), s.complete);
        EXPECT_EQ(view->AnimationName(), s.anim);
    };
    expect({"both on the board", true, true, true, "B_Happy"});
    Items().Remove(GetBoard().At(1, 0)->GetItem(), true);
    expect({"the second left the board", true, false, false, "A_Idle01"});
    Items().Remove(GetBoard().At(0, 0)->GetItem(), true);
    expect({"both gone", false, false, false, "A_Idle01"});

    card->CleanupResources();
    EXPECT_TRUE(card->IsCleanedUp());
}

TEST_F(OrderManagerTest, AnItemDraggedWhileItsOrderIsHandedInLeavesTheBoardOnce) {
    Put(5, 4, MakeItem(101, 3, ItemType::A));
    Build();
    Orders().LoadOrders();
    std::shared_ptr<Order> order = OpenOrder(0);
    ASSERT_TRUE(order->CanComplete());
    ItemObject* view = GetBoard().At(5, 4)->GetItem()->GetItemObject();
    ItemController* dragged = view ? view->Controller() : nullptr;
    ASSERT_NE(dragged, nullptr);
    // A second finger holds the item over an empty cell while the first taps the card's button.
    dragged->BeginDrag();
    ASSERT_TRUE(dragged->IsDragging());
    ASSERT_NE(GetBoard().At(1, 1)->Object(), nullptr);
    dragged->DragMove(GetBoard().At(1, 1)->Object()->GetTransform().Position());

    ASSERT_TRUE(Orders().CompleteOrder(order));
    EXPECT_FALSE(dragged->IsDragging()) << "the drag ends without a drop";
    // The finger lifts after the hand-in. This call must have no effect, because the item is
    // already gone.
    dragged->EndDrag();
    FinishCompletions();
    int onBoard = 0;
    // Searches the whole 7 by 9 board, since a late drop could put the item into any free cell.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (Cell* cell = GetBoard().At(x, y); cell && cell->GetItem()) ++onBoard;
    EXPECT_EQ(onBoard, 0) << "the handed-in item does not land again";
    EXPECT_EQ(Items().Count(), 0);
}

TEST_F(OrderManagerTest, ItemsInAMergeMoveAreNotTakenByAnOrder) {
    Put(5, 4, MakeItem(101, 3, ItemType::A));
    Build();
    Orders().LoadOrders();
    std::shared_ptr<Order> order = OpenOrder(0);
    ASSERT_TRUE(order->CanComplete());
    // The flag alone changes the answer in both directions: CanComplete goes by the item's present
    // state, so an item in the middle of a merge cannot be taken.
    GetBoard().At(5, 4)->GetItem()->SetMergeMoving(true);
    EXPECT_FALSE(order->CanComplete());
    GetBoard().At(5, 4)->GetItem()->SetMergeMoving(false);
    EXPECT_TRUE(order->CanComplete());
}
