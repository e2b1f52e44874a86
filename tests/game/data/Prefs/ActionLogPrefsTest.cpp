/*
 * Checks how counted actions are stored under a name with an optional key, and what counting sets
 * off. An action has two numbers: an action count, which the resets put back to zero, and a
 * cumulative count, which survives them. Registered items and characters use the same counters
 * under keys such as 12_3 or character/4, so questions about groups, characters and unrewarded
 * entries come down to which keys have been counted. Event checks add their own handlers and look
 * at what these collected.
 */
#include "data/Prefs/ActionLogPrefs.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"

namespace {

using ActionLogPrefsTest = PrefsTest;

TEST_F(ActionLogPrefsTest, ActionKeysJoinTheNameAndANonEmptyKey) {
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    log->Action(GameActionType::MERGE, "", 1);
    // The enum and the text form reach one counter, and an absent key counts as an empty one, so 1
    // + 2 gives the 3 below.
    log->Action("MERGE", std::string_view(), 2);
    log->Action(GameActionType::COLLECTION_REGISTER, "3_2", 1);
    EXPECT_EQ(log->GetActionCount(GameActionType::MERGE, ""), 3);
    EXPECT_EQ(log->GetCumulativeCount("MERGE", ""), 3);
    // The joined text passed as the name, with no key, finds the counter that the enum and the key
    // 3_2 filled.
    EXPECT_EQ(log->GetActionCount("COLLECTION_REGISTER/3_2", ""), 1);
    EXPECT_EQ(ActionLogPrefs::ActionKey("COLLECTION_REGISTER", "character/4"),
              "COLLECTION_REGISTER/character/4");
    EXPECT_EQ(log->GetActionCount(GameActionType::ORDER_COMPLETE, ""), 0);
    EXPECT_FALSE(log->IsActionInvoked(GameActionType::ORDER_COMPLETE, ""));
}

TEST_F(ActionLogPrefsTest, EachCountRaisesTheGameActionAfterBothCountsAndBeforeTheMark) {
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    std::vector<std::pair<int32_t, bool>> seen; // (cumulative MERGE count, record dirty) per raise
    // The pair is stored before the nested call, so the size is 1 just on the first raise. LOGIN
    // then raises the event again, finds the size at 2 and ends the nesting.
    GameEvents::OnGameAction.Add(this, [&] {
        seen.emplace_back(log->GetCumulativeCount(GameActionType::MERGE, ""),
                          PrefSystem::IsDirty("ActionLogPrefs"));
        // Handlers may count further actions.
        if (seen.size() == 1) log->Action(GameActionType::LOGIN, "", 1);
    });
    log->Action(GameActionType::MERGE, "", 4);
    ASSERT_EQ(seen.size(), 2u);
    // The handler already saw all 4 merges while the record was still unmarked, so a handler must
    // not rely on the mark.
    EXPECT_EQ(seen[0], std::make_pair(4, false));
    EXPECT_EQ(log->GetActionCount(GameActionType::LOGIN, ""), 1);
    EXPECT_TRUE(PrefSystem::IsDirty("ActionLogPrefs"));
}

TEST_F(ActionLogPrefsTest, SettersAndResetsChangeCountsWithoutAnEvent) {
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    int raised = 0;
    log->Action(GameActionType::SHOW_AD, "", 3);
    // Added after the first Action, so that raise is missed; the final 1 comes from the Action
    // that follows ResetAction.
    GameEvents::OnGameAction.Add(this, [&] { ++raised; });
    log->SetActionCount(GameActionType::SHOW_AD, "", 10);
    log->SetCumulativeCount(GameActionType::SHOW_AD, "", 20);
    EXPECT_EQ(log->GetActionCount(GameActionType::SHOW_AD, ""), 10);
    EXPECT_EQ(log->GetCumulativeCount(GameActionType::SHOW_AD, ""), 20);
    log->ResetAction("SHOW_AD", "");
    EXPECT_EQ(log->GetActionCount(GameActionType::SHOW_AD, ""), 0);
    log->Action(GameActionType::SHOW_AD, "", 1);
    log->ResetAllActions();
    EXPECT_EQ(log->GetActionCount(GameActionType::SHOW_AD, ""), 0);
    // 20 was set and one more action counted, which gives 21: neither reset lowers the cumulative
    // count.
    EXPECT_EQ(log->GetCumulativeCount(GameActionType::SHOW_AD, ""), 21);
    EXPECT_EQ(raised, 1);
}

TEST_F(ActionLogPrefsTest, RegisteringAnItemCountsEveryTimeAndReportsItsGroup) {
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    std::vector<int> groups;
    GameEvents::OnItemRegistered.Add(this, [&](int group) { groups.push_back(group); });
    EXPECT_FALSE(log->IsAnyItemRegisteredInGroup(1));
    // Stored under 12_3, which also starts with a 1, so a group must be matched as a whole number
    // and not as leading text.
    log->RegisterItem(12, 3);
    EXPECT_FALSE(log->IsAnyItemRegisteredInGroup(1)) << "group 1 is not group 12";
    EXPECT_TRUE(log->IsAnyItemRegisteredInGroup(12));
    log->RegisterItem(12, 3);
    EXPECT_EQ(log->GetActionCount(GameActionType::COLLECTION_REGISTER, "12_3"), 2);
    EXPECT_TRUE(log->IsRegisteredItem(12, 3));
    EXPECT_FALSE(log->IsRegisteredItem(12, 4));
    EXPECT_EQ(groups, (std::vector<int>{12, 12}));
}

TEST_F(ActionLogPrefsTest, CharactersAndItemsAreCountedApart) {
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    int itemEvents = 0;
    GameEvents::OnItemRegistered.Add(this, [&](int) { ++itemEvents; });
    EXPECT_FALSE(log->IsAnyCharacterRegistered());
    log->RegisterCharacter(2);
    log->RegisterCharacter(4);
    log->RegisterItem(3, 1);
    EXPECT_TRUE(log->IsAnyCharacterRegistered());
    EXPECT_EQ(log->GetRegisteredCharacterCount(), 2);
    EXPECT_EQ(log->GetRegisteredItemCount(), 1);
    EXPECT_EQ(itemEvents, 1);
}

TEST_F(ActionLogPrefsTest, AnUnrewardedCollectionIsARegistrationWithoutItsRewardCount) {
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    EXPECT_FALSE(log->HasUnrewardedCollection());
    log->RegisterItem(3, 2);
    EXPECT_TRUE(log->HasUnrewardedCollection());
    // A reward settles a registration when it is counted under the same key: 3_2 for the item,
    // character/1 for the character.
    log->Action(GameActionType::COLLECTION_REWARDED, "3_2", 1);
    EXPECT_FALSE(log->HasUnrewardedCollection());
    log->RegisterCharacter(1);
    EXPECT_TRUE(log->HasUnrewardedCollection());
    log->Action(GameActionType::COLLECTION_REWARDED, "character/1", 1);
    EXPECT_FALSE(log->HasUnrewardedCollection());
}

} // namespace
