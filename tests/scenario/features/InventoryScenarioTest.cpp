// The inventory popup on the board: its grid and expansion cells, taking items back out to the board, and
// what happens to booked items when the popup does not close normally.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "data/BatteryData.h"
#include "data/ItemData.h"
#include "data/OriginItemData.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/InventoryData.h"
#include "data/Prefs/InventoryPrefs.h"
#include "engine/ui/GridLayoutGroup.h"
#include "features/inventory/UI_Inventory.h"
#include "features/inventory/UI_Inventory_Cell.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/UI_GameBottom.h"
#include "tests/scenario/features/BoardPopupScenario.h"
#include "ui/UI_Button.h"
#include "ui/UI_ToggleGroup.h"
#include "ui/UiServices.h"

namespace {

// Runs the inventory popup against the live board and the saved record. Tests seed the record,
// open the popup through the hook of the inventory button, act by tap or by calling a cell's
// handler, and then compare the record, the popup's cells and the board. Taking an item out only
// books it: the record still holds it until closing the popup places it on a free cell. When a
// test changes the record's capacity under an open popup, it calls Set before reading the cells
// again.
std::shared_ptr<ItemData> NewItem(int group, int value, ItemType type = ItemType::A) {
    auto data = std::make_shared<ItemData>();
    data->group = group;
    data->value = value;
    data->type = type;
    return data;
}

class InventoryScenario : public BoardPopupScenario {
protected:
    static InventoryPrefs* Record() { return Prefs::Get<InventoryPrefs>(); }
    static Board* GameBoard() { return Main::Board()->GetBoard(); }
    // Gives null when no inventory popup is open after the wait, so callers assert on it before
    // use. After a close, fetch the popup again instead of reusing the old pointer.
    UI_Inventory* OpenInventory() {
        UI_InventoryButton::openInventory();
        StepFor(0.6);
        return Main::UI()->GetPopup<UI_Inventory>();
    }
    /// Fills the board until `left` cells are free.
    static void FillBoard(int left) {
        // Does nothing if the board already has `left` free cells or fewer. A failed spawn leaves
        // this helper at once, which also keeps the loop from running forever, but it does not end
        // the calling test.
        while (GameBoard()->GetEmptyCellCount() > left)
            ASSERT_TRUE(GameBoard()->TrySpawnItem({3, 4}, NewItem(101, 1)));
    }
    // Matches group and value together, and skips empty cells: level 2 of group 301 is not counted
    // for (301, 1).
    static int ItemsOnBoard(int group, int value) {
        int n = 0;
        for (Cell* cell : GameBoard()->Cells())
            if (const auto& item = cell->GetItem(); item && item->Group() == group && item->Value() == value)
                ++n;
        return n;
    }
    // Booked items are placed as a result of the close, so the board and the record are compared
    // only after this wait.
    void CloseInventory(UI_Inventory* popup) {
        popup->Close();
        StepFor(1.0);
    }
};

TEST_F(InventoryScenario, ANewPlayerSeesFourSlotsThenTheDiamondAndTheAdCell) {
    Record()->Add(NewItem(101, 2));
    // The five seconds give the two items different storing times, which the newest-first order
    // below depends on.
    h->AdvanceUtc(5);
    Record()->Add(NewItem(201, 1));
    UI_Inventory* popup = OpenInventory();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup, "text_InventoryFill"), "2 / 4");
    ASSERT_EQ(popup->Cells().size(), 4u);
    EXPECT_EQ(popup->Grid()->ConstraintCount(), 4);
    // Newest first.
    ASSERT_NE(popup->Cells()[0]->Data(), nullptr);
    EXPECT_EQ(popup->Cells()[0]->Data()->itemData->group, 201);
    EXPECT_EQ(popup->Cells()[1]->Data()->itemData->group, 101);
    EXPECT_EQ(popup->Cells()[2]->Data(), nullptr);
    // The two expansion cells close the grid: diamonds, then ads.
    eng::Transform& grid = popup->Grid()->GetGameObject()->GetTransform();
    ASSERT_NE(popup->DiaCell(), nullptr);
    ASSERT_NE(popup->AdCell(), nullptr);
    // The order is checked from the end of the grid, so it holds for whatever number of slots
    // comes before: with N children the ad cell is at N - 1 and the diamond cell at N - 2.
    EXPECT_EQ(popup->AdCell()->GetTransform().GetSiblingIndex(), grid.ChildCount() - 1);
    EXPECT_EQ(popup->DiaCell()->GetTransform().GetSiblingIndex(), grid.ChildCount() - 2);
    EXPECT_EQ(popup->DiaCell()->DiaCountText()->Text(), "20");
    // The ads needed are a tenth of the diamond price of the slot after the one on offer: slot 6
    // costs 30, so slot 5 takes 30 / 10 = 3 ads.
    EXPECT_EQ(popup->AdCell()->AdCountText()->Text(), "0 / 3");
    Shot("inventory_new");
}

TEST_F(InventoryScenario, ExpansionCellsFollowTheCapacityAndTheLastSlotIsNotSold) {
    struct Case {
        int capacity;
        bool dia, ad;
    };
    // The values sit on both sides of each limit: ads are offered at capacity 5 but not at 6,
    // diamonds at 126 but not at 127.
    const Case cases[] = {
        {4, true, true}, {5, true, true}, {6, true, false}, {126, true, false}, {127, false, false}};
    // Far more diamonds than a slot costs, so a lack of them cannot be what stops the purchase at
    // the limit.
    Prefs::Get<CurrencyPrefs>()->Dia().SetValue(100000);
    UI_Inventory* popup = OpenInventory();
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        Record()->SetCurrentCapacity(c.capacity);
        popup->Set();
        EXPECT_EQ(popup->Cells().size(), size_t(c.capacity));
        // A cell that is absent and a cell that is inactive both count as not offered.
        EXPECT_EQ(popup->DiaCell() && popup->DiaCell()->GetGameObject()->ActiveSelf(), c.dia);
        EXPECT_EQ(popup->AdCell() && popup->AdCell()->GetGameObject()->ActiveSelf(), c.ad);
    }
    // A purchase at the record's limit spends nothing and changes nothing.
    const int64_t dia = Prefs::Get<CurrencyPrefs>()->Dia().Value();
    // The cell is inactive at 127 and cannot be tapped, so its handler is called directly to show
    // that it checks the limit itself.
    popup->DiaCell()->OnClickDia();
    EXPECT_EQ(Record()->CurrentCapacity(), 127);
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Dia().Value(), dia);
}

TEST_F(InventoryScenario, ASlotBoughtForDiamondsAndOneUnlockedByAds) {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    // Enough for slot 5 at 20, with 5 left over, which is too little for the next slot at 30.
    currency->Dia().SetValue(25);
    UI_Inventory* popup = OpenInventory();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(
        h->TapObject("UI_Inventory/Popup/ScrollView/Viewport/Content/cell_Dia/Area_Purchase/button_Dia")
            .Ok());
    EXPECT_EQ(currency->Dia().Value(), 5);
    EXPECT_EQ(Record()->CurrentCapacity(), 5);
    EXPECT_EQ(popup->Cells().size(), 5u);
    // The next slot costs 30: the button is drawn inactive and a tap changes nothing.
    EXPECT_EQ(popup->DiaCell()->DiaCountText()->Text(), "30");
    EXPECT_FALSE(popup->DiaCell()->DiaButton()->ComponentButton()->Interactable());

    int shown = 0;
    // The hook holds `shown` by reference, so it must not be called after this test's locals are
    // gone. It is replaced further down, before the test ends.
    UiServices::showRewardVideo = [&](std::function<void(bool)> done) {
        ++shown;
        done(true);
    };
    // Slot 6 needs a tenth of slot 7's price in ads: 40 / 10 = 4.
    for (int ad = 1; ad <= 4; ++ad) {
        SCOPED_TRACE(ad);
        // Read before the ad is watched: the first round expects "0 / 4" and the last "3 / 4". The
        // fourth ad then unlocks the slot.
        EXPECT_EQ(popup->AdCell()->AdCountText()->Text(), fmt::format("{} / 4", ad - 1));
        popup->AdCell()->OnClickAd();
        StepFor(0.1);
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(Record()->CurrentCapacity(), 6);
    // The unlock sets the saved count back to zero. The default of -1 tells a stored 0 from a key
    // that was never written.
    EXPECT_EQ(Prefs::Get<SimplePrefs>()->Get<int64_t>(UI_Inventory_Cell::AD_COUNT_KEY, -1), 0);
    EXPECT_FALSE(popup->AdCell()->GetGameObject()->ActiveSelf());
    // An ad that does not reward counts nothing.
    Record()->SetCurrentCapacity(4);
    // Back at capacity 4 the ad cell is offered again, with the count starting from the 0 saved by
    // the unlock.
    popup->Set();
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(false); };
    popup->AdCell()->OnClickAd();
    StepFor(0.1);
    EXPECT_EQ(popup->AdCell()->AdCountText()->Text(), "0 / 3");
}

TEST_F(InventoryScenario, BookedItemsLandOnCloseAndThoseWithoutRoomGoBack) {
    for (int value : {1, 2, 3})
        Record()->Add(NewItem(301, value));
    // One free cell against three stored items, so two of them must find no room at the close.
    FillBoard(1);
    UI_Inventory* popup = OpenInventory();
    ASSERT_NE(popup, nullptr);
    // One free cell is enough to book all three.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            h->TapObject("UI_Inventory/Popup/ScrollView/Viewport/Content/cell_0/Area_Item/button_Item").Ok());
    // Every tap went to cell_0: once its item is booked, the remaining ones move up. The fill text
    // leaves booked items out, although the record still has them.
    EXPECT_EQ(popup->BookedItems().size(), 3u);
    EXPECT_EQ(TextOf(popup, "text_InventoryFill"), "0 / 4");
    EXPECT_EQ(popup->Cells()[0]->Data(), nullptr);
    CloseInventory(popup);
    EXPECT_EQ(GameBoard()->GetEmptyCellCount(), 0);
    EXPECT_EQ(Record()->Count(), 2);
    // Which of the three lands is left open, so the counts are added up: exactly one is on the
    // board, and 3 - 1 = 2 stay in the record.
    EXPECT_EQ(ItemsOnBoard(301, 3) + ItemsOnBoard(301, 2) + ItemsOnBoard(301, 1), 1);

    // With no free cell a tap only says so.
    popup = OpenInventory();
    ASSERT_TRUE(
        h->TapObject("UI_Inventory/Popup/ScrollView/Viewport/Content/cell_0/Area_Item/button_Item").Ok());
    EXPECT_TRUE(popup->BookedItems().empty());
    EXPECT_EQ(TextOf(popup, "text_InventoryFill"), "2 / 4");
}

TEST_F(InventoryScenario, BookedItemsStayInTheRecordUntilTheyArePlaced) {
    Record()->Add(NewItem(101, 4));
    UI_Inventory* popup = OpenInventory();
    ASSERT_NE(popup, nullptr);
    popup->Cells()[0]->OnClickItem();
    ASSERT_EQ(popup->BookedItems().size(), 1u);
    // A save now (the run may end here) still holds the item.
    h->FocusLost();
    h->FocusGained();
    // The item is booked at this point, yet the record still counts it, so a save made now loses
    // nothing.
    EXPECT_EQ(Record()->Count(), 1);
    // Popups released without their close (a scene change) leave it in the inventory, not on the board.
    const int empty = GameBoard()->GetEmptyCellCount();
    Main::UI()->CloseAllPopups();
    StepFor(0.5);
    EXPECT_EQ(Record()->Count(), 1);
    EXPECT_EQ(GameBoard()->GetEmptyCellCount(), empty);
    popup = OpenInventory();
    // The booking lived in the released popup and not in the record, so a new popup starts without
    // any and shows the item again.
    EXPECT_TRUE(popup->BookedItems().empty());
    ASSERT_NE(popup->Cells()[0]->Data(), nullptr);
}

TEST_F(InventoryScenario, AGeneratorDoesNotChargeWhileItIsPutAway) {
    auto origin = NewItem(100, 1, ItemType::Origin);
    origin->originItemData = std::make_shared<OriginItemData>();
    origin->originItemData->battery = std::make_shared<BatteryData>();
    origin->originItemData->battery->count = 2;
    const int64_t start = TimeUtilities::AddSeconds(TimeUtilities::TimeCurrent(), -60);
    // The charge began 60 seconds before the item is stored. The 600 seconds that follow are spent
    // in the inventory.
    origin->originItemData->battery->ChargeStartDate = start;
    Record()->Add(origin);
    h->AdvanceUtc(600);
    UI_Inventory* popup = OpenInventory();
    ASSERT_NE(popup, nullptr);
    popup->Cells()[0]->OnClickItem();
    CloseInventory(popup);
    EXPECT_EQ(Record()->Count(), 0);
    // A minute into its charge when stored, a minute into it again now: no charge was gained.
    EXPECT_EQ(origin->originItemData->battery->count, 2u);
    // Taking the item out moves the charge start by the time it was away. Stored at T with start T
    // - 60 and placed at T + 600, the start becomes T + 540, again 60 seconds ago. It is read
    // through the test's own pointer, so the stored object itself has to be updated.
    EXPECT_NEAR(
        double(origin->originItemData->battery->ChargeStartDate - TimeUtilities::AddSeconds(start, 600)), 0.0,
        2e7);
}

TEST_F(InventoryScenario, TheLayoutAndSortChoiceAreKept) {
    UI_Inventory* popup = OpenInventory();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(h->TapObject("UI_Inventory/Popup/toggles_Layout/toggle_Six").Ok());
    ASSERT_TRUE(h->TapObject("UI_Inventory/Popup/toggles_Sorting/toggle_Level").Ok());
    // The layout choice takes effect in the open popup at once. The record is read only after the
    // close.
    EXPECT_EQ(popup->Grid()->ConstraintCount(), 6);
    EXPECT_EQ(popup->Grid()->CellSize().x, 120);
    EXPECT_EQ(popup->Grid()->Spacing().x, 7);
    CloseInventory(popup);
    EXPECT_EQ(Record()->CurrentLayoutType(), LayoutType::Six);
    EXPECT_EQ(Record()->CurrentSortType(), SortType::Level);
    popup = OpenInventory();
    // Toggle indexes are compared with the enum values, so the toggles in each group must keep the
    // order of LayoutType and SortType.
    EXPECT_EQ(popup->LayoutToggles()->ActiveIndex(), int(LayoutType::Six));
    EXPECT_EQ(popup->SortingToggles()->ActiveIndex(), int(SortType::Level));
    EXPECT_EQ(popup->Grid()->ConstraintCount(), 6);
    Shot("inventory_six");
}

} // namespace
