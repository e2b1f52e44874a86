// The board screen as the player meets it: counters, the order strip with its cards, reward flights landing
// on the counters and in the storage cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/model/ItemManager.h"
#include "board/orders/CustomerQuestManager.h"
#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "board/scene/GameContentsManager.h"
#include "board/views/ItemObject.h"
#include "data/BoardItemProperty.h"
#include "data/CustomerQuestProperty.h"
#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/managers/GameEvents.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "hud/ItemDisplay.h"
#include "hud/UI_CurrencyInfo.h"
#include "hud/UI_CustomerQuest.h"
#include "hud/UI_CustomerQuest_Cell.h"
#include "hud/UI_CustomerQuestCell.h"
#include "hud/UI_EnergyBooster.h"
#include "hud/UI_EnergyInfo.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_LevelInfo.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_OrderList_Orders.h"
#include "hud/UI_SellButtons.h"
#include "hud/UI_SettingButton.h"
#include "hud/UI_StorageCell.h"
#include "hud/UI_TopButtons.h"
#include "hud/UI_TopInfo.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"
#include <fmt/format.h>

namespace {

/// Boots with the real save records in a data folder of its own, as the game binary starts.
class BoardHudScenario : public RestartableBootFixture {
protected:
    // The base class is built for restarts on one data folder; the boot itself waits for SetUp,
    // where a failed step can still be reported as a test failure.
    BoardHudScenario() : RestartableBootFixture("FR") {}

    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use screen,
    // its TopHud and its OrderList without checking them again.
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        screen = dynamic_cast<UI_GameScene*>(Main::Scene()->SceneUI());
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->TopHud(), nullptr);
        ASSERT_NE(screen->OrderList(), nullptr);
        // Let the cards scale in and the first sort settle.
        StepFor(1.5);
    }

    static std::string TextOf(const eng::Component* widget, const char* child) {
        const UI_Text* text = Extensions::FindChild<UI_Text>(widget, child);
        return text ? text->Text() : "<none>";
    }
    /// The open orders' cards that sit in the strip's row.
    std::vector<OrderCellObject*> CardsInRow() const {
        // Cards come back in sibling order, so the index in the result can be read as the slot in
        // the row. Children without an OrderCellObject and inactive cards are left out.
        std::vector<OrderCellObject*> cards;
        eng::Transform& row = screen->OrderList()->OrderList()->GetTransform();
        for (int i = 0; i < row.ChildCount(); ++i)
            if (auto* card = row.GetChild(i)->GetGameObject()->GetComponent<OrderCellObject>())
                if (card->GetGameObject()->ActiveSelf()) cards.push_back(card);
        return cards;
    }

    // A null button, or one whose object carries no eng::Button, counts as not interactable.
    static bool Interactable(const UI_Button* button) {
        const auto* b = button ? button->GetGameObject()->GetComponent<eng::Button>() : nullptr;
        return b && b->Interactable();
    }

    // Not owned: it points at the scene's UI and is set in SetUp. A test that detaches the scene
    // UI uses it to put the same screen back.
    UI_GameScene* screen = nullptr;
};

// Reads the settled screen without driving it: the display values against the labels, then the
// open orders against the cards in the row.
TEST_F(BoardHudScenario, TheScreenRegistersItselfAndShowsTheCountersAndTheOrders) {
    EXPECT_EQ(screen->GetCanvas()->SortingOrder(), UI_GameScene::SORTING_ORDER);
    EXPECT_EQ(Main::Order()->Strip(), screen->OrderList());

    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    UI_TopInfo* top = screen->TopHud();
    EXPECT_EQ(TextOf(top->GoldInfo(), "qtyText"), std::to_string(currency->Gold().DisplayValue()));
    EXPECT_EQ(TextOf(top->DiaInfo(), "qtyText"), std::to_string(currency->Dia().DisplayValue()));
    EXPECT_EQ(TextOf(top->EnergyInfo(), "qtyText"), std::to_string(currency->Energy().DisplayValue()));

    // Every open order has its card in the row, at full size, completable ones first.
    const auto& orders = Main::Order()->Orders();
    // The count is fixed by the fresh save. It also keeps the loop below from passing on an empty
    // row.
    ASSERT_EQ(orders.size(), 3u);
    const std::vector<OrderCellObject*> cards = CardsInRow();
    ASSERT_EQ(cards.size(), orders.size());
    // Once an incomplete card has been seen, the rest must be incomplete too: complete, complete,
    // incomplete passes, while incomplete, complete fails at the second card.
    bool seenIncomplete = false;
    for (OrderCellObject* card : cards) {
        EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1);
        if (!card->GetOrder()->CanComplete()) seenIncomplete = true;
        if (seenIncomplete) {
            EXPECT_FALSE(card->GetOrder()->CanComplete()) << "a completable card after another";
        }
    }
    // A count above zero would mean that a sort or a removal still holds the row's layout after
    // the wait in SetUp.
    EXPECT_EQ(screen->OrderList()->OrderList()->LayoutDisableCount(), 0);
}

// Drives the display value and the saved value apart in both directions and checks which of the
// two the label follows.
TEST_F(BoardHudScenario, CountersFollowTheDisplayValuesNotTheSavedOnes) {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    UI_TopInfo* top = screen->TopHud();
    struct Case {
        PrefValue<int64_t>* value;
        eng::Component* widget;
        int64_t shown;
    };
    // Two values per currency make the label change in both directions, to zero as well. 987654
    // must read as exactly those six digits, since std::to_string adds no separators and no short
    // form.
    const Case cases[] = {
        {&currency->Gold(), top->GoldInfo(), 0},       {&currency->Gold(), top->GoldInfo(), 987654},
        {&currency->Dia(), top->DiaInfo(), 7},         {&currency->Dia(), top->DiaInfo(), 0},
        {&currency->Energy(), top->EnergyInfo(), 150}, {&currency->Energy(), top->EnergyInfo(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Kept so that the case can undo its change, because the next row may use the same
        // currency.
        const int64_t saved = c.value->Value();
        c.value->SetDisplayValue(c.shown);
        h->Step();
        EXPECT_EQ(TextOf(c.widget, "qtyText"), std::to_string(c.shown));
        // A saved change alone leaves the counter where it is.
        c.value->SetValue(saved + 11);
        h->Step();
        EXPECT_EQ(TextOf(c.widget, "qtyText"), std::to_string(c.shown));
        // The saved value goes back first and the sync then copies it to the display. The other
        // way round, the display would be left at saved + 11.
        c.value->SetValue(saved);
        c.value->DisplayValueSync();
    }
}

// Splits booking from showing: AddGold changes the saved balance, and the collector's icons then
// bring the display value up to it.
TEST_F(BoardHudScenario, AGoldFlightCountsTheCounterUpInTenStepsAndEndsOnTheBalance) {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    const int64_t before = currency->Gold().Value();
    // The check for multiples of 50 counts from this balance, so the display must start level with
    // it.
    ASSERT_EQ(currency->Gold().DisplayValue(), before);
    // The grant books at once; the display waits for the icons.
    ASSERT_TRUE(Main::Data()->AddGold(500));
    ASSERT_EQ(currency->Gold().Value(), before + 500);
    ASSERT_EQ(currency->Gold().DisplayValue(), before);

    RewardItem reward;
    reward.rewardType = RewardType::Gold;
    reward.qty = 500;
    bool done = false;
    ItemCollector::Collect(reward, {540, 800, 0}, true, [&] { done = true; });
    std::set<int64_t> shown;
    // The limit of 180 frames turns a callback that does not come into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 180 && !done; ++i) {
        h->Step();
        // Sampled after each frame, so the set gathers the values a player could see, among them
        // the last one, since the insert comes before the loop looks at done again.
        shown.insert(currency->Gold().DisplayValue());
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(currency->Gold().DisplayValue(), before + 500);
    EXPECT_EQ(TextOf(screen->TopHud()->GoldInfo(), "qtyText"), std::to_string(before + 500));
    // Every value on the way is a whole number of 50-gold icons.
    for (int64_t v : shown)
        EXPECT_EQ((v - before) % 50, 0) << v;
    // Ten icons of 50 give up to eleven values, from before to before + 500. Asking for five
    // leaves room for several icons landing within one frame, yet still rules out a single jump.
    EXPECT_GE(shown.size(), 5u);
}

// Covers the collector's two early ways out: with no scene UI the gain is shown at once and the
// callback runs; with a quantity of zero neither happens.
TEST_F(BoardHudScenario, WithoutAScreenTheGainStillShowsAndTheCallerGoesOn) {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    const int64_t before = currency->Dia().DisplayValue();
    Main::Scene()->SetSceneUI(nullptr);
    RewardItem reward;
    reward.rewardType = RewardType::Dia;
    reward.qty = 30;
    bool done = false;
    ItemCollector::Collect(reward, {0, 0, 0}, true, [&] { done = true; });
    // No frame has run since Collect, so the callback must have come from inside the call itself.
    EXPECT_TRUE(done);
    EXPECT_EQ(currency->Dia().DisplayValue(), before + 30);
    // Nothing at all for an empty reward.
    reward.qty = 0;
    // The flag still holds true from the first collection and would hide whether the callback runs
    // again.
    done = false;
    ItemCollector::Collect(reward, {0, 0, 0}, {10, 10, 0}, true, [&] { done = true; });
    // Gives a late callback or icon time to show up before the checks that nothing happened. Code
    // that goes on in the callback therefore must not hand in an empty reward and wait.
    StepFor(1.5);
    EXPECT_FALSE(done);
    EXPECT_EQ(currency->Dia().DisplayValue(), before + 30);
    // The detached screen goes back in place before the fixture tears the world down.
    Main::Scene()->SetSceneUI(screen);
}

// The item is stored before its icon flies, so the storage count and the cell's visibility
// disagree on purpose until the landing.
TEST_F(BoardHudScenario, ABoardItemFliesToTheStorageCellAndATapPlacesIt) {
    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    ASSERT_EQ(storage->Count(), 0);
    auto* cell = Extensions::FindChild<UI_StorageCell>(screen->OrderList(), "UI_StorageCell");
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->GetGameObject()->ActiveSelf());

    // Group 101 and value 1 match the reward below: Push fills the storage, while Collect is there
    // for the flight.
    storage->Push({101, 1});
    RewardItem reward;
    reward.group = 101;
    reward.value = 1;
    reward.rewardType = RewardType::BoardItem;
    reward.qty = 1;
    bool done = false;
    ItemCollector::Collect(reward, {540, 960, 0}, true, [&] { done = true; });
    // The cell appears once the icon has landed, not before.
    h->Step();
    // The storage already holds the item here, so a cell that merely followed the count would be
    // visible too early.
    EXPECT_FALSE(cell->GetGameObject()->ActiveSelf());
    for (int i = 0; i < 120 && !done; ++i)
        h->Step();
    ASSERT_TRUE(done);
    h->Step();
    EXPECT_TRUE(cell->GetGameObject()->ActiveSelf());
    EXPECT_EQ(TextOf(cell, "text_Qty"), "1");

    Board* board = Main::Board()->GetBoard();
    const int emptyBefore = board->GetEmptyCellCount();
    // Called directly rather than through a tap. With no frame in between, taking the item out,
    // placing it on the board and hiding the empty cell must all happen within this call.
    cell->OnButton();
    EXPECT_EQ(storage->Count(), 0);
    // One stored item fills exactly one empty board cell.
    EXPECT_EQ(board->GetEmptyCellCount(), emptyBefore - 1);
    EXPECT_FALSE(cell->GetGameObject()->ActiveSelf());
}

// Stores a generator with a set charge count beside an entry that names no item, then checks that
// the bad entry goes and the good one reaches the board intact.
TEST_F(BoardHudScenario, AStoredGeneratorComesBackWithItsChargesAndADamagedEntryHidesNothing) {
    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    auto chest = std::make_shared<ItemData>();
    chest->group = 100;
    chest->value = 2;
    chest->type = ItemType::Origin;
    chest->originItemData = std::make_shared<OriginItemData>();
    chest->originItemData->battery = std::make_shared<BatteryData>();
    chest->originItemData->battery->count = 3;
    // Charging starts at the present moment, so no time has built up that could change the count
    // of 3 before it is compared.
    chest->originItemData->battery->ChargeStartDate = eng::UtcClock::NowTicks();
    storage->PushItem(*chest);
    storage->Push({0, 0}); // what a damaged entry reads as
    auto* cell = Extensions::FindChild<UI_StorageCell>(screen->OrderList(), "UI_StorageCell");
    ASSERT_NE(cell, nullptr);
    // Two entries went in. Refreshing the cell drops the damaged one and logs it, which leaves a
    // count of 1 in both the storage and the label.
    cell->Set();
    EXPECT_TRUE(Logs().Contains("names no item: it is dropped"));
    ASSERT_EQ(storage->Count(), 1);
    EXPECT_EQ(TextOf(cell, "text_Qty"), "1");

    Board* board = Main::Board()->GetBoard();
    // Item pointers from before the placement, so the new item is the one whose pointer is not in
    // the set. Empty cells add a null, which the search below skips through its own check for an
    // item.
    std::set<Item*> before;
    for (Cell* c : board->Cells())
        before.insert(c->GetItem().get());
    cell->OnButton();
    EXPECT_TRUE(storage->IsEmpty());
    std::shared_ptr<Item> placed;
    for (Cell* c : board->Cells())
        if (c->GetItem() && !before.count(c->GetItem().get())) placed = c->GetItem();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Type(), ItemType::Origin);
    ASSERT_TRUE(placed->Data()->originItemData && placed->Data()->originItemData->battery);
    EXPECT_EQ(placed->Data()->originItemData->battery->count, 3u);
}

// Follows one completion through to the end: the old card leaves, the row closes up and a new
// order takes the free place.
TEST_F(BoardHudScenario, CompletingAnOrderTakesItsCardOutAndTheNextOneIn) {
    OrderManager* orders = Main::Order();
    // Shared ownership keeps the order alive after the manager lets go of it, so its pointer can
    // still be compared and its Object() still read at the end.
    std::shared_ptr<Order> completable;
    for (const auto& order : orders->Orders())
        if (order->CanComplete()) completable = order;
    ASSERT_NE(completable, nullptr) << "the starting board completes an order";
    OrderCellObject* card = completable->Object();
    ASSERT_NE(card, nullptr);
    const size_t open = orders->Orders().size();

    ASSERT_TRUE(orders->CompleteOrder(completable));
    UI_OrderList_Orders* row = screen->OrderList()->OrderList();
    bool sawRemoval = false;
    // Both conditions are needed: an order may be done completing while the row still holds its
    // layout for the removal, or the other way round.
    for (int i = 0; i < 600 && (orders->CompletingCount() > 0 || row->LayoutDisableCount() > 0); ++i) {
        h->Step();
        // The removal is a passing state that is over when the loop ends, so it has to be caught
        // frame by frame and remembered.
        sawRemoval = sawRemoval || row->IsRemoving(completable.get());
    }
    EXPECT_TRUE(sawRemoval);
    EXPECT_EQ(orders->CompletingCount(), 0);
    EXPECT_EQ(row->LayoutDisableCount(), 0);
    // Time for the replacement card to scale in and settle, the same wait SetUp uses. The position
    // and scale checks below would otherwise read a card in motion.
    StepFor(1.5);
    EXPECT_EQ(completable->Object(), nullptr);

    // The freed place is filled again, and every card of the row belongs to an open order, at its slot.
    const std::vector<OrderCellObject*> cards = CardsInRow();
    EXPECT_EQ(orders->Orders().size(), open);
    ASSERT_EQ(cards.size(), orders->Orders().size());
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(cards[i]->GetOrder(), completable.get());
        // The expected place comes from the row's own slot formula. Half a unit of tolerance
        // allows for where the movement ends.
        EXPECT_NEAR(cards[i]->GetTransform().LocalPosition().x,
                    UI_OrderList_Orders::CalculateCellPosition(int(i)).x, 0.5f);
        EXPECT_FLOAT_EQ(cards[i]->GetTransform().LocalScale().x, 1);
    }
}

// Walks the row through its states: a change while the layout is held, the release that starts the
// waiting sort, and a second change while that sort runs.
TEST_F(BoardHudScenario, ABoardChangeDuringASortOrARemovalSortsOnceItEnds) {
    UI_OrderList_Orders* row = screen->OrderList()->OrderList();
    ASSERT_FALSE(row->IsSorting());
    // The completable card at the front goes to the back, so the next sort has work to do.
    std::vector<OrderCellObject*> cards = CardsInRow();
    ASSERT_FALSE(cards.empty());
    ASSERT_TRUE(cards.front()->GetOrder()->CanComplete());
    // ChildCount() - 1 is the last sibling index, so a completable card now stands behind the
    // others, which breaks the order a sort has to restore.
    cards.front()->GetTransform().SetSiblingIndex(row->GetTransform().ChildCount() - 1);
    // A removal holds the layout: the change waits for it instead of fighting over the layout.
    row->DisableLayout();
    GameEvents::OnSetItem.Raise();
    EXPECT_FALSE(row->IsSorting());
    EXPECT_TRUE(row->IsSortPending());
    // Brings the disable count back to zero. The checks that follow run without a frame in
    // between, so the waiting sort must start inside this call.
    row->EnableLayout();
    EXPECT_TRUE(row->IsSorting());
    EXPECT_FALSE(row->IsSortPending());
    // A change during the running sort is kept and sorted once more afterwards, not dropped.
    GameEvents::OnSetItem.Raise();
    EXPECT_TRUE(row->IsSortPending());
    // Waiting on IsSorting alone could stop in the gap between the end of the first sort and the
    // start of the pending one.
    for (int i = 0; i < 240 && (row->IsSorting() || row->IsSortPending()); ++i)
        h->Step();
    EXPECT_FALSE(row->IsSorting());
    EXPECT_FALSE(row->IsSortPending());
    EXPECT_EQ(row->LayoutDisableCount(), 0);
    cards = CardsInRow();
    EXPECT_TRUE(cards.front()->GetOrder()->CanComplete());
}

// Two tables drive the top bar: received level against player level for the badge, and the energy
// amount for the timer.
TEST_F(BoardHudScenario, TheLevelBadgeCountsUnclaimedRewardsAndTheTimerShowsBelowFullEnergy) {
    UI_TopInfo* top = screen->TopHud();
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    eng::GameObject* badge = Extensions::FindChild(top->LevelInfo()->GetGameObject(), "Badge");
    eng::GameObject* glow = Extensions::FindChild(top->LevelInfo()->GetGameObject(), "effect_Glow");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(glow, nullptr);
    struct LevelCase {
        int received;
        uint32_t level;
        bool shown;
        const char* text;
    };
    // The badge shows level minus received: 7 - 4 gives "3" and 1 - 0 gives "1", while 4 - 4 hides
    // it. With 9 received at level 2 the difference is negative; since level is unsigned, a plain
    // 32-bit subtraction would wrap to 4294967289 and show a badge.
    for (const LevelCase& c : {LevelCase{4, 4, false, nullptr}, LevelCase{4, 7, true, "3"},
                               LevelCase{0, 1, true, "1"}, LevelCase{9, 2, false, nullptr}}) {
        SCOPED_TRACE(c.level);
        UI_LevelInfo::SetReceivedLevel(c.received);
        play->Level().SetValue(c.level);
        // Both numbers must be in place before this event, as no frame runs between it and the
        // checks on the badge.
        GameEvents::OnLevelRewardReceived.Raise();
        EXPECT_EQ(badge->ActiveSelf(), c.shown);
        EXPECT_EQ(glow->ActiveSelf(), c.shown);
        // Hidden cases carry no text, because what a hidden label holds does not matter.
        if (c.text) {
            EXPECT_EQ(TextOf(top->LevelInfo(), "text_Reward"), c.text);
        }
    }

    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    eng::GameObject* timerBox = Extensions::FindChild(top->EnergyInfo()->GetGameObject(), "TimerBox");
    ASSERT_NE(timerBox, nullptr);
    struct EnergyCase {
        int64_t energy;
        bool timer;
    };
    // 100 is the boundary and already counts as full, 150 is above it, and 50 is the case that
    // must show the timer.
    for (const EnergyCase& c : {EnergyCase{100, false}, EnergyCase{150, false}, EnergyCase{50, true}}) {
        SCOPED_TRACE(c.energy);
        currency->Energy().SetValue(c.energy);
        // The label follows the display value, so a changed balance alone would leave the old
        // number standing.
        currency->Energy().DisplayValueSync();
        h->Step();
        EXPECT_EQ(timerBox->ActiveSelf(), c.timer);
        EXPECT_EQ(TextOf(top->EnergyInfo(), "qtyText"), std::to_string(c.energy));
        if (c.timer) {
            const std::string text = TextOf(top->EnergyInfo(), "timerText");
            // Two digits, a colon and two digits make five characters. The size is asserted first
            // so that reading text[2] stays in range.
            ASSERT_EQ(text.size(), 5u) << text;
            EXPECT_EQ(text[2], ':');
            const eng::Rect pill = timerBox->GetComponent<eng::RectTransform>()->ScreenRect();
            for (OrderCellObject* card : CardsInRow()) {
                const eng::Rect r = card->GetGameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
                // An intersection of zero height means the two rectangles share no area; touching
                // edges are allowed.
                EXPECT_EQ(eng::Rect::Intersect(pill, r).h, 0) << "the timer covers a card";
            }
            // The picture is taken when the variable names a folder; the test's result does not
            // depend on it.
            if (const char* dir = std::getenv("QH_SCREENSHOT_DIR"))
                h->Screenshot(std::string(dir) + "/energy_timer.png");
        }
    }
}

} // namespace

// Runs one quest from its trigger to its clear rewards, checking the manager, the popup and the
// strip's cell against each other at each stage. The fixture's unnamed namespace is closed above,
// but its names stay visible in this source file.
TEST_F(BoardHudScenario, ACustomerQuestOpensItsPopupGetsACellTakesItemsAndEndsWithItsRewards) {
    CustomerQuestManager* quests = Main::CustomerQuest();
    UI_OrderList* strip = screen->OrderList();
    ASSERT_NE(strip->CustomerQuests(), nullptr);
    EXPECT_FALSE(strip->CustomerQuests()->GetGameObject()->ActiveSelf()) << "no quest runs on a fresh save";

    // The wave reaches the first quest's trigger: its start popup opens and the strip gains its cell.
    Prefs::Get<OrderPrefs>()->SetCurrentWave(5);
    // The wave has to be stored before the event, since the event carries no wave number of its
    // own.
    GameEvents::OnNewWaveStart.Raise();
    h->Step();
    const std::vector<int> active = quests->GetActiveQuests();
    ASSERT_EQ(active.size(), 1u);
    const int id = active.front();
    const CustomerQuestProperty* row = quests->GetQuestProperty(id);
    ASSERT_NE(row, nullptr);
    auto* popup = Main::UI()->GetPopup<UI_CustomerQuest>();
    ASSERT_NE(popup, nullptr);
    // Compares pointers: the popup must show the very row the manager holds for this quest.
    EXPECT_EQ(popup->Property(), row);
    auto* start = Extensions::FindChild(popup->GetGameObject(), "Start");
    auto* progress = Extensions::FindChild(popup->GetGameObject(), "Progress");
    ASSERT_TRUE(start && progress);
    EXPECT_TRUE(start->ActiveSelf());
    EXPECT_FALSE(progress->ActiveSelf());
    EXPECT_NE(TextOf(popup, "text_StartTitle"), "");
    EXPECT_EQ(TextOf(popup, "text_StartTitle").find("item_group_"), std::string::npos) << "a raw key";
    UI_CustomerQuestCell* cell = strip->GetCustomerQuestCell(id);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(strip->CustomerQuests()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(TextOf(cell, "text_Progress"), fmt::format("0 / {}", row->goals.size()));
    ASSERT_TRUE(UI_GameScene::CustomerQuestCellPosition(id).has_value());

    // "Start" turns to the goal rows; nothing can be claimed yet.
    popup->OnStartEvent();
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_TRUE(progress->ActiveSelf());
    ASSERT_EQ(popup->Cells().size(), row->goals.size());
    EXPECT_FALSE(Interactable(popup->CompleteRewardButton()));

    // Hand in enough of the group's top item for every goal, claim each goal, then take the clear rewards.
    const int need = row->goals.back().goal;
    for (int i = 0; i < need; ++i)
        quests->AddProgress(id);
    GameEvents::OnCustomerQuestAdded.Raise();
    EXPECT_EQ(TextOf(cell, "text_Progress"), fmt::format("{0} / {0}", row->goals.size()));
    ASSERT_NE(Extensions::FindChild(cell->GetGameObject(), "alert_rewardable"), nullptr);
    EXPECT_TRUE(Extensions::FindChild(cell->GetGameObject(), "alert_rewardable")->ActiveSelf());
    const int64_t goldBefore = Prefs::Get<CurrencyPrefs>()->Gold().Value();
    for (size_t i = 0; i < row->goals.size(); ++i)
        popup->Cells()[i]->GetReward();
    EXPECT_GT(Prefs::Get<CurrencyPrefs>()->Gold().Value(), goldBefore);
    EXPECT_TRUE(quests->IsAllClaimed(id));
    EXPECT_TRUE(Interactable(popup->CompleteRewardButton()));
    // Read after the goals are claimed, so that a diamond reward from a goal cannot pass for the
    // clear reward.
    const int64_t diaBefore = Prefs::Get<CurrencyPrefs>()->Dia().Value();
    popup->OnCompleteReward();
    EXPECT_GT(Prefs::Get<CurrencyPrefs>()->Dia().Value(), diaBefore);
    // Lets the popup finish closing and the strip drop its cell before both are looked up again.
    StepFor(0.5);
    EXPECT_TRUE(quests->GetActiveQuests().empty());
    EXPECT_EQ(strip->GetCustomerQuestCell(id), nullptr);
    EXPECT_FALSE(strip->CustomerQuests()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Main::UI()->GetPopup<UI_CustomerQuest>(), nullptr);
}

// Takes the booster from locked to level 2 and back, checking that the manager, the button and the
// popup agree.
TEST_F(BoardHudScenario, TheBoosterButtonShowsOnceUnlockedAndItsPopupCyclesTheLevels) {
    UI_TopButtons* buttons = screen->TopButtons();
    ASSERT_NE(buttons, nullptr);
    UI_TopButton_EnergyBooster* button = buttons->EnergyBoosterButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());

    GameContentsManager* contents = Main::GameContents();
    contents->UnlockContents(GameContentsManager::ENERGY_BOOSTER_DOUBLE, true);
    // Refreshes the buttons by hand after the unlock, so the button's visibility is checked
    // without running a frame.
    buttons->Set();
    EXPECT_TRUE(button->GetGameObject()->ActiveSelf());
    button->OnButton();
    auto* popup = Main::UI()->GetPopup<UI_EnergyBooster>();
    ASSERT_NE(popup, nullptr);
    // The text at level 1, kept for comparison: the description at level 2 must differ from it.
    const std::string off = TextOf(popup, "text_Desc");
    EXPECT_EQ(off.find("energybooster_msg"), std::string::npos) << "a raw key";
    // Double only: 1 -> 2 -> 1; the description changes with the level.
    popup->SetLevelCycle();
    EXPECT_EQ(contents->EnergyBoosterLevel(), 2);
    EXPECT_EQ(button->Level(), 2);
    EXPECT_NE(TextOf(popup, "text_Desc"), off);
    // With just the double level unlocked, 2 is the top of the cycle, so the next step goes back
    // to 1.
    popup->SetLevelCycle();
    EXPECT_EQ(contents->EnergyBoosterLevel(), 1);
}

// Compares the screen point of the sold item with the place of the first flying icon one frame
// after the sale.
TEST_F(BoardHudScenario, ASaleFliesItsGoldFromTheSoldItemOnTheScreen) {
    std::shared_ptr<Item> sold;
    // The loop keeps the last match. The item needs a reward above zero, or there would be no gold
    // to fly, and a view, or there would be no starting point to compare with.
    for (const auto& item : Main::Item()->Items())
        if (item && item->Type() == ItemType::A && item->Prop() && item->Prop()->reward > 0 &&
            item->GetItemObject())
            sold = item;
    ASSERT_NE(sold, nullptr) << "the starting board holds a sellable item";
    // Taken before the sale, while the item's view is still on the board.
    const eng::Vec3 itemOnScreen =
        ItemCollector::ScreenPoint(sold->GetItemObject()->GetTransform().Position());
    auto* sell = Extensions::FindChild<UI_SellButton>(screen->GetGameObject(), "button_Sell");
    ASSERT_NE(sell, nullptr);
    // The button receives a raw pointer; the shared pointer held in sold keeps the item alive
    // through the sale.
    sell->Set(sold.get());
    sell->OnButton();
    h->Step();
    std::vector<ItemDisplay*> icons = eng::GameObject::FindObjectsOfType<ItemDisplay>();
    ASSERT_FALSE(icons.empty()) << "a gold icon flies";
    const eng::Vec3 start = icons.front()->GetTransform().Position();
    // One frame into the flight the icon is still by the item, not at a world position read as pixels.
    EXPECT_NEAR(start.x, itemOnScreen.x, 120);
    EXPECT_NEAR(start.y, itemOnScreen.y, 120);
}

// Checks the two buttons as rectangles on the screen, then selects an item to see them give up
// their place and come back.
TEST_F(BoardHudScenario, TheBoosterAndSettingsSitInTheBottomBarClearOfTheCardsAndMakeWayForAnItem) {
    Main::GameContents()->UnlockContents(GameContentsManager::ENERGY_BOOSTER_DOUBLE, true);
    screen->TopButtons()->Set();
    StepFor(0.5);
    const auto rectOf = [](const eng::Component* widget) {
        return widget->GetGameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
    };
    const auto* settings = Extensions::FindChild<UI_SettingButton>(screen->GetGameObject(), "button_Setting");
    ASSERT_NE(settings, nullptr);
    const UI_TopButton_EnergyBooster* booster = screen->TopButtons()->EnergyBoosterButton();
    ASSERT_TRUE(booster->GetGameObject()->ActiveInHierarchy());
    ASSERT_TRUE(settings->GetGameObject()->ActiveInHierarchy());
    const eng::Rect bar = rectOf(screen->GameBottom());
    const eng::Rect strip = rectOf(screen->OrderList());
    // The two buttons have different types, so the casts give the list the one element type it
    // needs.
    for (const eng::Component* button :
         {static_cast<const eng::Component*>(booster), static_cast<const eng::Component*>(settings)}) {
        const eng::Rect r = rectOf(button);
        EXPECT_EQ(eng::Rect::Intersect(r, strip).w, 0)
            << button->GetGameObject()->GetName() << " covers the cards";
        // An intersection equal to r means that r lies wholly inside the bar: a button from x 600
        // to 700 in a bar from 0 to 1080 comes back unchanged, while one reaching 1100 would be
        // cut.
        EXPECT_EQ(eng::Rect::Intersect(r, bar), r) << button->GetGameObject()->GetName() << " leaves the bar";
    }
    // Together with the next check this fixes the order from left to right, with a gap between
    // neighbours: inventory, booster, settings.
    EXPECT_GT(rectOf(booster).x, rectOf(screen->GameBottom()->InventoryButton()).XMax());
    EXPECT_GT(rectOf(settings).x, rectOf(booster).XMax());
    if (const char* dir = std::getenv("QH_SCREENSHOT_DIR"))
        h->Screenshot(std::string(dir) + "/board_booster.png");

    // A selected item's buttons take the bar's right end; clearing the selection brings the two back.
    std::shared_ptr<Item> picked;
    for (const auto& item : Main::Item()->Items())
        if (item && item->Type() == ItemType::A && item->GetItemObject()) picked = item;
    ASSERT_NE(picked, nullptr);
    const eng::Vec3 at = ItemCollector::ScreenPoint(picked->GetItemObject()->GetTransform().Position());
    h->Tap({at.x, at.y});
    h->Step(2);
    EXPECT_FALSE(settings->GetGameObject()->ActiveInHierarchy());
    // Shows that the tap really selected something, so the settings button did not vanish for
    // another reason.
    ASSERT_NE(InputController::CurrentObject(), nullptr);
    InputController::ResetCurrentItem();
    h->Step();
    EXPECT_TRUE(settings->GetGameObject()->ActiveInHierarchy());
}

// Measures box art in world space through the sprite bounds, and the generator's timer and bar in
// screen space through their rectangles.
TEST_F(BoardHudScenario, BoxArtStaysInItsCellAndAGeneratorsTimerStandsClearOfItsBar) {
    int boxes = 0;
    for (const auto& item : Main::Item()->Items()) {
        ItemObject* view = item ? item->GetItemObject() : nullptr;
        if (!view || !item->Data() || item->Data()->state != ItemState::Box) continue;
        const auto* art = Extensions::FindChild<eng::SpriteRenderer>(view->GetGameObject(), "Box");
        ASSERT_NE(art, nullptr);
        // Counted so that a board without boxes fails below instead of passing with nothing
        // checked.
        ++boxes;
        const auto* itemArt = Extensions::FindChild<eng::SpriteRenderer>(view->GetGameObject(), "ItemSprite");
        ASSERT_NE(itemArt, nullptr);
        // The box covers the item's art and no more: the art is sized to the cell.
        const eng::Rect drawn = art->Bounds(), cell = itemArt->Bounds();
        // The small allowance absorbs float rounding in the scaled bounds.
        EXPECT_LE(drawn.w, cell.w + 0.001f) << "a box wider than its cell";
        EXPECT_LE(drawn.h, cell.h + 0.001f) << "a box taller than its cell";
    }
    EXPECT_GT(boxes, 0) << "the starting board holds boxes";

    // Found by its LeftTime text rather than by item type, since that label is what gets measured.
    std::shared_ptr<Item> generator;
    for (const auto& item : Main::Item()->Items())
        if (item && item->GetItemObject() &&
            Extensions::FindChild<eng::Text>(item->GetItemObject()->GetGameObject(), "LeftTime"))
            generator = item;
    ASSERT_NE(generator, nullptr);
    eng::GameObject* go = generator->GetItemObject()->GetGameObject();
    const auto rectOf = [go](const char* child) {
        return Extensions::FindChild(go, child)->GetComponent<eng::RectTransform>()->ScreenRect();
    };
    EXPECT_EQ(eng::Rect::Intersect(rectOf("LeftTime"), rectOf("Battery")).h, 0)
        << "the bar strikes the timer";
}
