// The item information popup as the player opens it from the board: the level line, the lower area and
// the registration reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/ItemManager.h"
#include "board/model/ItemOrigin.h"
#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "board/orders/OrderMergeItemCell.h"
#include "data/BoardItemProperty.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "features/FeatureUi.h"
#include "features/itemcollection/UI_ItemCollection.h"
#include "features/itemcollection/UI_ItemCollection_Bottom.h"
#include "features/itemcollection/UI_ItemCollection_Bottom_Magic.h"
#include "features/itemcollection/UI_ItemCollection_Cell.h"
#include "tests/scenario/features/BoardPopupScenario.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UiServices.h"

namespace {

// Opens the item information popup for a group and value, then mostly points the same open popup
// at other items with Set and reads its cells and lower area. The action log decides which levels
// count as discovered or claimed, and the tutorial flag decides whether levels pay at all, so
// tests change these first and call Set afterwards. For a normal item the lower area also depends
// on which origins stand on the board.
class ItemCollectionScenario : public BoardPopupScenario {
protected:
    UI_ItemCollection* Show(int group, int value) {
        UiServices::ShowItemInformation(UiServices::ItemProperty(group, value));
        StepFor(0.6);
        return Main::UI()->GetPopup<UI_ItemCollection>();
    }
    // Looks at the whole parent chain, so a button under a hidden parent counts as not shown.
    static bool RewardShown(const UI_ItemCollection_Cell* cell) {
        return cell->RewardButton()->GetGameObject()->ActiveInHierarchy();
    }
    static ActionLogPrefs* Log() { return Prefs::Get<ActionLogPrefs>(); }
    /// The board sprite the lower cell i shows.
    static const eng::Sprite* LowerSprite(UI_ItemCollection* popup, size_t i) {
        // Gives null for an index past the last cell or a cell without the image child, instead of
        // reading out of range.
        const auto& cells = popup->Bottom()->Cells();
        if (i >= cells.size()) return nullptr;
        const UI_Image* image =
            Utilities::FindChild<UI_Image>(cells[i], UI_ItemCollection_Bottom::CELL_IMAGE);
        return image ? image->Sprite() : nullptr;
    }
};

TEST_F(ItemCollectionScenario, TheViewedLevelShowsItsPictureAndOnlyIntroducedDiscoveriesPay) {
    // Sets up three different states: level 1 discovered, level 2 discovered and already claimed
    // under the key "group_value", level 3 only viewed.
    Log()->RegisterItem(101, 1);
    Log()->RegisterItem(101, 2);
    Log()->Action(GameActionType::COLLECTION_REWARDED, "101_2", 1);

    // Before the tutorial has shown the popup no level pays, discovered or not.
    UI_ItemCollection* popup = Show(101, 3);
    ASSERT_NE(popup, nullptr);
    // One cell for each of the nine levels, in order, so Cells()[2] is level 3, the viewed one.
    ASSERT_EQ(popup->Cells().size(), 9u);
    for (const UI_ItemCollection_Cell* cell : popup->Cells())
        EXPECT_FALSE(RewardShown(cell)) << cell->Prop()->value;
    // The viewed level shows its own picture though undiscovered; the other undiscovered ones a question
    // mark.
    EXPECT_FALSE(ActiveChild(popup->Cells()[2], "image_QuestionMark"));
    EXPECT_TRUE(ActiveChild(popup->Cells()[2], "image_Cell_Item"));
    EXPECT_TRUE(ActiveChild(popup->Cells()[3], "image_QuestionMark"));
    EXPECT_FALSE(ActiveChild(popup->Cells()[0], "image_QuestionMark"));

    // Setting the flag does not refresh cells already on screen, so Set runs again before the
    // rewards are read.
    SetFlag(UI_ItemCollection_Cell::TUTORIAL_FLAG, true);
    popup->Set(IntPair{101, 3});
    EXPECT_TRUE(RewardShown(popup->Cells()[0]));
    EXPECT_FALSE(RewardShown(popup->Cells()[1])) << "already claimed";
    EXPECT_FALSE(RewardShown(popup->Cells()[2])) << "viewed, not discovered";
    Shot("item_collection_rewards");

    // Event items never pay here.
    Log()->RegisterItem(10001, 1);
    // The level is registered as discovered and the flag is on, so only its group can be the
    // reason that it does not pay.
    popup->Set(IntPair{10001, 1});
    ASSERT_FALSE(popup->Cells().empty());
    EXPECT_FALSE(RewardShown(popup->Cells()[0]));
}

TEST_F(ItemCollectionScenario, ClaimingALevelPaysOneDiamondOnce) {
    SetFlag(UI_ItemCollection_Cell::TUTORIAL_FLAG, true);
    Log()->RegisterItem(101, 1);
    UI_ItemCollection* popup = Show(101, 1);
    ASSERT_NE(popup, nullptr);
    UI_ItemCollection_Cell* cell = popup->Cells()[0];
    ASSERT_TRUE(RewardShown(cell));
    const int64_t before = Prefs::Get<CurrencyPrefs>()->Dia().Value();

    ASSERT_TRUE(h->TapObject("UI_ItemCollection/Popup/area_Cells/cell_0/button_Reward").Ok());
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Dia().Value(), before + 1);
    EXPECT_EQ(Log()->GetActionCount(GameActionType::COLLECTION_REWARDED, "101_1"), 1);
    EXPECT_FALSE(RewardShown(cell));
    // The button is hidden by now, so the handler is called directly: a second claim must be
    // refused by the handler too, not just by hiding the button.
    cell->OnButton();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Dia().Value(), before + 1);
    // A fresh look shows it claimed.
    popup->Set(IntPair{101, 1});
    EXPECT_FALSE(RewardShown(popup->Cells()[0]));
}

TEST_F(ItemCollectionScenario, ANormalItemShowsItsOriginAndATapWalksToIt) {
    // The bakery's origin stands on the starting board: it is shown at its own level.
    std::vector<std::shared_ptr<ItemOrigin>> pans =
        Main::Item()->GetItems<ItemOrigin>([](const ItemOrigin& o) { return o.Group() == 100; });
    // The list is read with front() below, so an empty one has to end the test here.
    ASSERT_FALSE(pans.empty());
    UI_ItemCollection* popup = Show(101, 2);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Bottom()->Cells().size(), 1u);
    // The level comes from the origin found on the board, not from a fixed number, so the check
    // still holds if the starting board changes it.
    EXPECT_EQ(LowerSprite(popup, 0), FeatureUi::BoardItemSprite(100, pans.front()->Value()).get());
    EXPECT_TRUE(popup->Bottom()->TitleBar()->ActiveInHierarchy());
    EXPECT_FALSE(popup->Bottom()->Magic()->GetGameObject()->ActiveInHierarchy());

    // No café origin on the board: level 4 of the first origin group that makes it.
    ASSERT_TRUE(
        Main::Item()->GetItems<ItemOrigin>([](const ItemOrigin& o) { return o.Group() == 200; }).empty());
    popup->Set(IntPair{201, 1});
    // Group 200 is not on the board, so the fallback level applies: the cell shows (200, 4).
    EXPECT_EQ(LowerSprite(popup, 0), FeatureUi::BoardItemSprite(200, 4).get());

    // The origin lists what it makes; tapping its product comes back to the product.
    ASSERT_TRUE(h->TapObject("UI_ItemCollection/Popup/Bottom/area_Cells/cell_0").Ok());
    ASSERT_NE(popup->Prop(), nullptr);
    EXPECT_EQ(popup->Prop()->group, 200);
    EXPECT_EQ(popup->Prop()->value, 4);
    // Products are listed group by group with rising levels: cell 0 is (201, 1) and cell 1 is
    // (201, 2), and 3 x 2 gives 6.
    ASSERT_EQ(popup->Bottom()->Cells().size(), 6u) << "three groups, two levels each";
    EXPECT_EQ(LowerSprite(popup, 0), FeatureUi::BoardItemSprite(201, 1).get());
    EXPECT_EQ(LowerSprite(popup, 1), FeatureUi::BoardItemSprite(201, 2).get());
    Shot("item_collection_origin");
    // Cell 1 leads to level 2, although the walk began at level 1: the popup follows the tapped
    // cell and does not go back to the earlier item.
    ASSERT_TRUE(h->TapObject("UI_ItemCollection/Popup/Bottom/area_Cells/cell_1").Ok());
    EXPECT_EQ(popup->Prop()->group, 201);
    EXPECT_EQ(popup->Prop()->value, 2);
}

TEST_F(ItemCollectionScenario, MagicToolsExplainThemselvesWithASampleSum) {
    struct Case {
        int group, value;
        int shownLevel;
        std::string result; // sprite name, empty: the sample's next level
        std::string summary;
        bool bubble;
    };
    // The level drawn can differ from the one viewed: (1, 1) is drawn with the level 4 picture,
    // while (2, 6) keeps level 6.
    const std::vector<Case> cases = {
        {1, 1, 4, "ICON_MERGE_ITEM", "DOUBLE!", false},
        {2, 6, 6, "ICON_SPLIT_ITEM", "SPLIT!", false},
        {3, 2, 4, "ui_item_collection_Object_Battery_2", "FULL!", false},
        {4, 3, 4, "ICON_BUBBLE", "POP!", true},
        {5, 1, 1, "", "LV UP!", false},
        {6, 1, 1, "item_10_1_o", "OPEN!", false},
    };
    UI_ItemCollection* popup = Show(1, 1);
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        popup->Set(IntPair{c.group, c.value});
        UI_ItemCollection_Bottom_Magic* magic = popup->Bottom()->Magic();
        // The magic area and the normal lower area exclude each other: when one is shown, the
        // title bar and cells of the other are hidden.
        ASSERT_TRUE(magic->GetGameObject()->ActiveInHierarchy());
        EXPECT_FALSE(popup->Bottom()->TitleBar()->ActiveInHierarchy());
        EXPECT_FALSE(popup->Bottom()->CellArea()->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(magic->MagicItemImage()->Sprite(), FeatureUi::BoardItemSprite(c.group, c.shownLevel).get());
        // An empty result stands for the sample's next level: the sample is level 4 of group 101,
        // so level 5 is expected.
        const eng::Sprite* expected =
            c.result.empty() ? FeatureUi::BoardItemSprite(101, 5).get() : FeatureUi::Sprite(c.result).get();
        // Without this check a missing expected sprite would equal a missing result image, and the
        // comparison would pass on two nulls.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(magic->ResultItemImage()->Sprite(), expected);
        EXPECT_EQ(magic->SummaryText()->Text(), c.summary);
        EXPECT_EQ(magic->Bubble()->ActiveSelf(), c.bubble);
        if (c.group == 4) Shot("item_collection_dart");
    }
    // Consumables explain nothing below.
    popup->Set(IntPair{11, 1});
    EXPECT_FALSE(popup->Bottom()->Magic()->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(popup->Bottom()->TitleBar()->ActiveInHierarchy());
}

TEST_F(ItemCollectionScenario, AnOrderSlotOpensItsItem) {
    const auto& orders = Main::Order()->Orders();
    ASSERT_FALSE(orders.empty());
    OrderMergeItemCell* slot = orders.front()->Object()->FirstCell();
    ASSERT_NE(slot, nullptr);
    slot->ShowItemInfo();
    StepFor(0.6);
    UI_ItemCollection* popup = Main::UI()->GetPopup<UI_ItemCollection>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->Prop(), nullptr);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((IntPair{popup->Prop()->group, popup->Prop()->value}), slot->GroupValue);
}

} // namespace
