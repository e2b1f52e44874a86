// The collection book as the player opens it from the decoration scene's button: claims per discovery,
// group rewards paid once, the tab alerts and the page's scroll to what can be claimed.
#include <gtest/gtest.h>

#include <string>

#include "data/BoardItemProperty.h"
#include "data/CharacterProperty.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "engine/ui/ScrollRect.h"
#include "features/collectionbook/UI_CollectionBook.h"
#include "features/collectionbook/UI_CollectionBook_Cell.h"
#include "features/collectionbook/UI_CollectionBook_Page.h"
#include "features/collectionbook/UI_CollectionBook_Section.h"
#include "features/FeatureUi.h"
#include "features/itemcollection/UI_ItemCollection.h"
#include "features/itemcollection/UI_ItemCollection_Cell.h"
#include "tests/scenario/features/BoardPopupScenario.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"
#include "ui/UI_ToggleGroup.h"

namespace {

// Boots the game to the board, writes discoveries and claims into an emptied action log, then
// opens the real book and checks what cells, sections and tab alerts show and what claims pay. The
// log is the shared state: a test fills it before OpenBook, and claiming in a cell adds to it
// afterwards. Tab values index both Pages() and Alerts() and are passed to SetActiveIndex, so
// their order has to match the book's tabs. Balances are compared as differences from a reading
// taken just before the action, so the starting amounts do not matter.
enum Tab { NORMAL = 0, ORIGIN = 1, BOX = 2, CONSUME = 3, CHARACTER = 4 };

class CollectionBookScenario : public BoardPopupScenario {
protected:
    // The base boot has to run first: clearing before it would leave the items that the boot
    // registers in the log.
    void SetUp() override {
        BoardPopupScenario::SetUp();
        // Start from an empty collection: the first board's items are in it already.
        Log()->Clear();
    }
    static ActionLogPrefs* Log() { return Prefs::Get<ActionLogPrefs>(); }
    static int64_t Energy() { return Prefs::Get<CurrencyPrefs>()->Energy().Value(); }
    static int64_t Dia() { return Prefs::Get<CurrencyPrefs>()->Dia().Value(); }
    // Steps 0.8 seconds before looking the popup up. The result is null when the book did not
    // open, so most callers assert on it before going on.
    UI_CollectionBook* OpenBook() {
        UI_CollectionBook::Open();
        StepFor(0.8);
        return Main::UI()->GetPopup<UI_CollectionBook>();
    }
    // Searches one page only and returns null when the group is not on it;
    // GroupRewardsDependOnTheKindOfTheGroup relies on that null to prove a group is absent from a
    // page.
    static UI_CollectionBook_Section* SectionOf(UI_CollectionBook* book, Tab tab, int group) {
        for (UI_CollectionBook_Section* section : book->Pages()[tab]->Sections())
            if (section->Group() == group) return section;
        return nullptr;
    }
    // Records a claim under the key "group_value", so Claim(21, 2) writes "21_2". It goes straight
    // to the log without touching a cell, which lets a test begin with claims already made.
    static void Claim(int group, int value) {
        Log()->Action(GameActionType::COLLECTION_REWARDED,
                      std::to_string(group) + "_" + std::to_string(value), 1);
    }
    /// Opens the book with a consumable group's three items found and the first two claimed.
    UI_CollectionBook* OpenWithTwoOfThreeClaimed(int group) {
        for (int value : {1, 2, 3})
            Log()->RegisterItem(group, value);
        // Value 3 stays found but unclaimed, so the cell at index 2 is the one left to claim, and
        // that claim completes the group.
        Claim(group, 1);
        Claim(group, 2);
        return OpenBook();
    }
};

// All three claims are in the log but the group reward has not been paid, so opening the book is
// what pays it. The second opening must leave the balance at energy + 20, not energy + 40.
TEST_F(CollectionBookScenario, AGroupClaimedBeforeOpeningPaysItsEnergyOnceOnOpening) {
    for (int value : {1, 2, 3}) {
        Log()->RegisterItem(11, value);
        Claim(11, value);
    }
    // Read before the book opens, because the opening itself changes the balance.
    const int64_t energy = Energy();
    UI_CollectionBook* book = OpenBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Energy(), energy + 20);
    UI_CollectionBook_Section* section = SectionOf(book, CONSUME, 11);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->ProgressText()->Text(), "3 / 3");
    EXPECT_TRUE(section->Check()->ActiveSelf());

    book->Close();
    StepFor(0.5);
    book = OpenBook();
    EXPECT_EQ(Energy(), energy + 20);
    EXPECT_TRUE(SectionOf(book, CONSUME, 11)->Check()->ActiveSelf());
}

TEST_F(CollectionBookScenario, TheLastClaimOfAGroupPaysItsDiamondAndTheGroupEnergyInOneTap) {
    UI_CollectionBook* book = OpenWithTwoOfThreeClaimed(21);
    ASSERT_NE(book, nullptr);
    UI_CollectionBook_Section* section = SectionOf(book, CONSUME, 21);
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->Cells().size(), 3u);
    // Cells count from 0, so index 2 is the item with value 3, the unclaimed one.
    UI_CollectionBook_Cell* last = section->Cells()[2];
    ASSERT_TRUE(last->CanReward());
    EXPECT_TRUE(book->Alerts()[CONSUME]->ActiveSelf());
    const int64_t energy = Energy(), dia = Dia();

    book->Tabs()->SetActiveIndex(CONSUME, true);
    StepFor(0.6);
    Shot("collection_book_consume");
    last->OnClickReward();
    EXPECT_EQ(Dia(), dia + 1);
    EXPECT_EQ(Energy(), energy + 20);
    EXPECT_FALSE(book->Alerts()[CONSUME]->ActiveSelf());
    EXPECT_TRUE(section->Check()->ActiveSelf());
    // The cell is pressed again after its claim: the diamond must not be paid twice, and the
    // single claim event checked below covers the same rule for analytics.
    last->OnClickReward();
    EXPECT_EQ(Dia(), dia + 1);

    const auto claims = Tracked("te_collection_reward_claim");
    ASSERT_EQ(claims.size(), 1u);
    // The event names the item in the same "group_value" form as the log key. Nothing remains in
    // the group because values 1 and 2 were claimed before the book opened.
    EXPECT_EQ(claims[0].properties["item_id"], "21_3");
    EXPECT_EQ(claims[0].properties["collection_unlocked_count"], 3);
    EXPECT_EQ(claims[0].properties["remaining_group_items"], 0);
    const auto groups = Tracked("te_collection_group_reward_claim");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].properties["group_id"], 21);
    EXPECT_EQ(groups[0].properties["reward_amount"], 20);
}

TEST_F(CollectionBookScenario, GroupRewardsDependOnTheKindOfTheGroup) {
    struct Case {
        int group;
        Tab tab;
        int64_t energy;
    };
    // Each row gives a group, the page it belongs to and its energy. The amount is not fixed per
    // page: normal groups 101, 102 and 103 give 20, 30 and 40, and consumable group 11 gives 20
    // where groups 1 and 501 give 10.
    const Case cases[] = {{101, NORMAL, 20}, {102, NORMAL, 30}, {103, NORMAL, 40}, {100, ORIGIN, 100},
                          {10, BOX, 10},     {1, CONSUME, 10},  {11, CONSUME, 20}, {501, CONSUME, 10}};
    UI_CollectionBook* book = OpenBook();
    ASSERT_NE(book, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        UI_CollectionBook_Section* section = SectionOf(book, c.tab, c.group);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->GetRewardAmount(), c.energy);
        // The label is checked apart from GetRewardAmount, so the number shown cannot drift from
        // the number returned.
        EXPECT_EQ(TextOf(section, "text_RewardQty"), std::to_string(c.energy));
    }
    // Chests are on the box page only, generators on the origin page only.
    EXPECT_EQ(SectionOf(book, ORIGIN, 10), nullptr);
    EXPECT_EQ(SectionOf(book, BOX, 100), nullptr);
}

TEST_F(CollectionBookScenario, CharactersHaveNoGroupRewardAndNoLevels) {
    Log()->RegisterCharacter(1);
    UI_CollectionBook* book = OpenBook();
    ASSERT_NE(book, nullptr);
    const auto& sections = book->Pages()[CHARACTER]->Sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->TitleText()->Text(), FeatureUi::General("collection_protagonist"));
    EXPECT_EQ(sections[1]->TitleText()->Text(), FeatureUi::General("collection_characters"));
    for (UI_CollectionBook_Section* section : sections) {
        EXPECT_FALSE(section->RewardArea()->ActiveSelf());
        for (UI_CollectionBook_Cell* cell : section->Cells())
            EXPECT_FALSE(ActiveChild(cell, "text_Level"));
    }
    // The first cell of the protagonist section belongs to character 1, the only one registered,
    // so it alone accounts for the tab's alert.
    UI_CollectionBook_Cell* first = sections[0]->Cells()[0];
    ASSERT_EQ(first->CharacterProp()->id, 1);
    EXPECT_TRUE(first->CanReward());
    EXPECT_TRUE(book->Alerts()[CHARACTER]->ActiveSelf());
    book->Tabs()->SetActiveIndex(CHARACTER, true);
    StepFor(0.6);
    Shot("collection_book_characters");
    const int64_t energy = Energy();
    first->OnClickReward();
    // Character claims are logged as "character/1", a different key form from the "group_value" of
    // items, so the two cannot collide.
    EXPECT_EQ(Log()->GetActionCount(GameActionType::COLLECTION_REWARDED, "character/1"), 1);
    EXPECT_EQ(Energy(), energy);
    EXPECT_FALSE(book->Alerts()[CHARACTER]->ActiveSelf());
}

// Only item 403_2 can be claimed, so the page has one possible scroll target. Vertical position
// runs from 1 at the top downwards, which is why a far group is expected below 0.5.
TEST_F(CollectionBookScenario, APageScrollsToItsFirstClaimOrElseToTheTop) {
    Log()->RegisterItem(403, 2);
    UI_CollectionBook* book = OpenBook();
    ASSERT_NE(book, nullptr);
    UI_CollectionBook_Page* normal = book->Pages()[NORMAL];
    UI_CollectionBook_Section* target = SectionOf(book, NORMAL, 403);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->AnyRewardableCell());
    // Gives the scroll time to settle before its position is compared, with 0.02 allowed either
    // way.
    StepFor(0.6);
    EXPECT_NEAR(normal->ScrollRect()->VerticalNormalizedPosition(),
                normal->GetVerticalNormalizedPosition(&target->GetTransform()), 0.02);
    EXPECT_LT(normal->ScrollRect()->VerticalNormalizedPosition(), 0.5f) << "the last group is far down";
    Shot("collection_book_scrolled");

    // Claimed: the next run of the scroll goes back to the top.
    target->Cells()[1]->OnClickReward();
    StepFor(0.6);
    EXPECT_NEAR(normal->ScrollRect()->VerticalNormalizedPosition(), 1.0f, 0.02);
}

// The item information popup and the book read the same claims: one made in the first must show as
// rewarded in the second, with the cell's reward button hidden.
TEST_F(CollectionBookScenario, AClaimInTheItemInformationCountsInTheBook) {
    SetFlag(UI_ItemCollection_Cell::TUTORIAL_FLAG, true);
    Log()->RegisterItem(201, 1);
    UI_ItemCollection::Open(IntPair{201, 1});
    StepFor(0.6);
    auto* info = Main::UI()->GetPopup<UI_ItemCollection>();
    ASSERT_NE(info, nullptr);
    info->Cells()[0]->OnButton();
    info->Close();
    StepFor(0.5);
    UI_CollectionBook* book = OpenBook();
    UI_CollectionBook_Cell* cell = SectionOf(book, NORMAL, 201)->Cells()[0];
    EXPECT_TRUE(cell->IsRegistered());
    EXPECT_TRUE(cell->IsRewarded());
    EXPECT_FALSE(cell->RewardButton()->GetGameObject()->ActiveSelf());
}

// Group 31 starts in the same state as group 21 in the test of the last claim, where the final tap
// pays 20 energy. With skipTotalReward set, the same tap leaves the energy, the progress text and
// the check mark as they were.
TEST_F(CollectionBookScenario, ASectionThatSkipsItsGroupRewardPaysNone) {
    UI_CollectionBook* book = OpenWithTwoOfThreeClaimed(31);
    ASSERT_NE(book, nullptr);
    UI_CollectionBook_Section* section = SectionOf(book, CONSUME, 31);
    ASSERT_NE(section, nullptr);
    // Progress counts claims, not discoveries: all three items are found here, yet it reads "2 /
    // 3".
    EXPECT_EQ(section->ProgressText()->Text(), "2 / 3");
    // Has to be set before the third claim, since the group reward is paid within that same tap.
    section->skipTotalReward = true;
    const int64_t energy = Energy();
    section->Cells()[2]->OnClickReward();
    EXPECT_EQ(Energy(), energy);
    EXPECT_EQ(section->ProgressText()->Text(), "2 / 3");
    EXPECT_FALSE(section->Check()->ActiveSelf());
}

} // namespace
