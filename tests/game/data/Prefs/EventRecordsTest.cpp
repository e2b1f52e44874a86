/*
 * Covers the records for purchases, passes, chapter progress and mini-board events, which partly
 * depend on one another. Pass progress comes from the play record or the action log, and a bought
 * pass is recognised from the purchase history. Chapter snapshots are compared with the action
 * log's cumulative counts. Several tests save first to clear the mark, then check whether a read
 * or a repeated call sets it again, since some reads create data silently and others mark the
 * record.
 */
#include "data/PassDataSO.h"
#include "engine/base/Clock.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"
#include "tests/game/data/Prefs/RecordFill.h"

namespace {

using EventRecordsTest = PrefsTest;

TEST_F(EventRecordsTest, PurchasesOfOneProductShareOneHistoryEntry) {
    IAPPrefs* iap = Prefs::Get<IAPPrefs>();
    iap->AddPurchase("xqr_energy_1", "A");
    // Copied before the second purchase, to compare with the first date that must survive it.
    const std::string first = *iap->GetFirstPurchaseDate("xqr_energy_1");
    eng::UtcClock::Advance(3600 * eng::UtcClock::TICKS_PER_SECOND);
    // Cancelling between the two purchases gives the second one a cancel date to clear. It does
    // not lower the count, which still reaches 2.
    iap->CancelPurchase("xqr_energy_1");
    iap->AddPurchase("xqr_energy_1", "B");
    ASSERT_EQ(iap->PurchaseInfos().size(), 1u);
    const PurchaseInfo* info = iap->GetPurchaseInfo("xqr_energy_1");
    EXPECT_EQ(info->PurchaseCount(), 2);
    EXPECT_EQ(*info->TransactionID(), "B");
    EXPECT_EQ(*info->FirstPurchaseDate(), first);
    EXPECT_EQ(*info->LastPurchaseDate(), "2026-12-26 10:00:00");
    EXPECT_FALSE(info->CancelDate().has_value()) << "a new purchase clears the cancel date";
    EXPECT_EQ(iap->TotalPurchaseCount(), 2);
    EXPECT_EQ(iap->GetPurchaseCount("xqr_never"), 0);
    EXPECT_FALSE(iap->HasSaleStarted("xqr_never"));
}

TEST_F(EventRecordsTest, PurchaseMistakesAreLoggedAndChangeNothing) {
    IAPPrefs* iap = Prefs::Get<IAPPrefs>();
    iap->AddPurchase("", "T");
    iap->CancelPurchase("");
    iap->CancelPurchase("xqr_unknown");
    // The first two texts differ just by a space before the last word: AddPurchase writes it with
    // the space, CancelPurchase without. Keep both spellings when changing either message.
    EXPECT_TRUE(h->Logs().InOrder({"[IAPData] 유효하지 않은 Product ID 입니다.",
                                   "[IAPData] 유효하지 않은 Product ID입니다.",
                                   "[IAPData] 취소하려는 Product ID 'xqr_unknown'의 구매 기록이 없습니다."}));
    iap->ResetPurchaseCount("xqr_unknown");
    iap->ClearSaleStartTime("xqr_unknown");
    iap->SetSaleStartTime("", 5);
    iap->IncrementPurchaseCount("");
    // None of the seven calls above may mark the record or leave an entry for the unknown product.
    EXPECT_FALSE(PrefSystem::IsDirty("IAPPrefs"));
    EXPECT_EQ(iap->GetCurrentPurchaseCount("xqr_unknown"), 0);
    EXPECT_TRUE(iap->PurchaseInfos().empty());
}

TEST_F(EventRecordsTest, PassClaimsAndPurchasesDecideWhatCanBeTaken) {
    PassPrefs* pass = Prefs::Get<PassPrefs>();
    ASSERT_GT(pass->GetPassCount(PassType::Level), 0);
    const PassProperty& step = *pass->GetPassProperties(PassType::Level)->front();
    // Progress exactly equal to the goal is enough to reach the step.
    Prefs::Get<PlayPrefs>()->Level().SetValue(uint32_t(step.goal));
    EXPECT_TRUE(pass->IsRewardable(step, pass->IsPurchased(PassType::Level)));
    pass->SetRewarded(PassType::Level, RewardTier::Normal, step.index);
    EXPECT_FALSE(pass->IsRewardable(step, pass->IsPurchased(PassType::Level)));
    // The normal reward is already claimed, so buying the pass is what makes the step rewardable
    // again: its premium reward is still open.
    Prefs::Get<IAPPrefs>()->AddPurchase("xqr_pass_level_0", "T");
    EXPECT_TRUE(pass->IsPurchased(PassType::Level));
    EXPECT_TRUE(pass->IsRewardable(step, true));
    EXPECT_TRUE(pass->IsPurchased(PassType::Attendance)) << "the attendance premium track is always open";
    EXPECT_FALSE(pass->IsPurchased(PassType::Merge));
    EXPECT_EQ(PassPrefs::GetRewardKey(PassType::Merge, RewardTier::Premium, 3), "merge_premium_3");

    // Saving clears the mark of the first claim, so a repeated claim that changed something would
    // show.
    LoseFocusAndWait();
    pass->SetRewarded(PassType::Level, RewardTier::Normal, step.index);
    EXPECT_FALSE(PrefSystem::IsDirty("PassPrefs")) << "a claim is marked once";
    // A claim is kept per tier, so the same step counts once as normal and once as premium: 2 in
    // total, 1 of them normal.
    pass->SetRewarded(PassType::Level, RewardTier::Premium, step.index);
    EXPECT_EQ(pass->GetClaimedCountByTier(PassType::Level, RewardTier::Normal), 1);
    EXPECT_EQ(pass->GetTotalClaimedCount(PassType::Level), 2);
}

TEST_F(EventRecordsTest, TheHighestReachedStepFollowsTheProgress) {
    PassPrefs* pass = Prefs::Get<PassPrefs>();
    EXPECT_EQ(pass->GetHighestReachedIndex(PassType::None), -1);
    // With no merges counted, the answer is already 0, while -1 stands for a pass type without
    // steps.
    EXPECT_EQ(pass->GetHighestReachedIndex(PassType::Merge), 0);
    const auto& steps = *pass->GetPassProperties(PassType::Merge);
    ASSERT_GE(steps.size(), 2u);
    // Counting in the action log is all it takes to move the merge pass forward; nothing is set on
    // the pass record.
    Prefs::Get<ActionLogPrefs>()->Action(GameActionType::MERGE, "", steps[1]->goal);
    EXPECT_EQ(pass->GetHighestReachedIndex(PassType::Merge), steps[1]->index);
    EXPECT_EQ(pass->GetProgress(PassType::Merge), steps[1]->goal);
}

TEST_F(EventRecordsTest, TheFrontierAdvancesByGroupSceneAndChapter) {
    MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    EXPECT_EQ(meta->GetCompletedChapterCount(), 0u);
    // Chapter 1 becomes 2, two scene steps lead to scene 3 and three group steps to group 4. The
    // next scene step gives scene 4 and puts the group back to 1, and the last chapter step
    // returns 3 and puts the scene back to 1. Chapters 1 and 2 then lie behind the frontier, hence
    // 2 completed.
    meta->AdvanceChapter();
    meta->AdvanceScene();
    meta->AdvanceScene();
    meta->AdvanceGroup();
    meta->AdvanceGroup();
    meta->AdvanceGroup();
    EXPECT_EQ(meta->Group().Value(), 4u);
    meta->AdvanceScene();
    EXPECT_EQ(meta->Scene().Value(), 4u);
    EXPECT_EQ(meta->Group().Value(), 1u);
    EXPECT_EQ(meta->AdvanceChapter(), 3u);
    EXPECT_EQ(meta->Scene().Value(), 1u);
    EXPECT_TRUE(meta->IsChapterCompleted(1));
    EXPECT_EQ(meta->GetCompletedChapterCount(), 2u);
}

TEST_F(EventRecordsTest, ViewingAChapterNeedsItUnlockedAndInTheTable) {
    MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    EXPECT_EQ(meta->ViewingChapter(), 1u);
    EXPECT_FALSE(meta->SetViewingChapter(2));
    meta->AdvanceChapter();
    EXPECT_TRUE(meta->SetViewingChapter(2));
    EXPECT_TRUE(meta->IsViewingFrontier());
    // Moves the frontier from 2 to 52, so chapter 50 is unlocked and can be refused only for
    // lacking a table entry. The refusal keeps chapter 2 in view.
    for (int i = 0; i < 50; ++i)
        meta->AdvanceChapter();
    EXPECT_FALSE(meta->SetViewingChapter(50)) << "not in the table";
    EXPECT_EQ(meta->ViewingChapter(), 2u);
}

TEST_F(EventRecordsTest, ReadingADecoSpotFillsItsFlagsWithoutMarking) {
    MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    MetaSceneDecoData& spot = meta->GetDecoData(1, 1, 11);
    EXPECT_FALSE(spot.isCompleted);
    EXPECT_FALSE(PrefSystem::IsDirty("MetaPrefs"));
    // Written through the returned reference, so the record is changed without being marked. The
    // next read sees the completed spot and fills in isExpReceived.
    spot.isCompleted = true;
    EXPECT_TRUE(meta->GetDecoData(1, 1, 11).isExpReceived);
    EXPECT_FALSE(PrefSystem::IsDirty("MetaPrefs"));
    EXPECT_EQ(meta->GetChapterDecoCompletedCount(1), 1);
    EXPECT_GT(meta->GetChapterDecoTotalCount(1), 1);
    meta->ResetChapterDecoData(1);
    EXPECT_EQ(meta->GetChapterDecoCompletedCount(1), 0);
    // The reset clears the completion but keeps this flag, so completing the spot again still
    // finds the experience marked as received.
    EXPECT_TRUE(meta->GetDecoData(1, 1, 11).isExpReceived);
    EXPECT_GT(meta->GetCurrentDecoCost(), 0);
}

TEST_F(EventRecordsTest, AChapterKeepsItsFirstSnapshotAndReportsDifferences) {
    MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    EXPECT_FALSE(meta->GetChapterCumulativeInfo(1).has_value());
    log->Action(GameActionType::MERGE, "", 2);
    // Clears earlier marks, so the one checked next comes from taking the snapshot.
    LoseFocusAndWait();
    meta->SetChapterStart(1);
    EXPECT_TRUE(PrefSystem::IsDirty("MetaPrefs")) << "the first snapshot is saved with the record";
    LoseFocusAndWait();
    log->Action(GameActionType::MERGE, "", 5);
    // The first snapshot holds 2 merges and the log now has 7. Keeping it gives the 5 below;
    // replacing it here would give 0.
    meta->SetChapterStart(1);
    EXPECT_FALSE(PrefSystem::IsDirty("MetaPrefs")) << "a kept snapshot changes nothing";
    eng::UtcClock::Advance(60 * eng::UtcClock::TICKS_PER_SECOND);
    log->Action(GameActionType::USE_GOLD, "", 30);
    auto info = meta->GetChapterCumulativeInfo(1);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->mergeCount, 5);
    EXPECT_EQ(info->usedGold, 30);
    // In the reported info this field holds the time passed since the snapshot, not the moment it
    // was taken.
    EXPECT_EQ(info->startTicks, 60 * eng::UtcClock::TICKS_PER_SECOND);
}

TEST_F(EventRecordsTest, AnEventTypeNeverSeenStartsFreshWithoutMarking) {
    MiniBoardEventPrefs* mini = Prefs::Get<MiniBoardEventPrefs>();
    Prefs::Get<ActionLogPrefs>()->Action(GameActionType::MINIBOARD_MERGE, "", 4);
    LoseFocusAndWait();
    MiniBoardData& data = mini->GetEventData(MiniBoardEventType::Picnic);
    EXPECT_EQ(data.startDate, "");
    EXPECT_TRUE(mini->IsFirstSession(MiniBoardEventType::Picnic));
    // The record was fetched before the 4 merges were counted, so its snapshot can't date from
    // loading.
    EXPECT_EQ(mini->GetCurrentSnapShot(MiniBoardEventType::Picnic).mergeCount, 4);
    EXPECT_FALSE(PrefSystem::IsDirty("MiniBoardEventPrefs"));
    auto cell = mini->GetCell(MiniBoardEventType::Picnic, 2, 2);
    ASSERT_TRUE(cell->unlockData);
    EXPECT_FALSE(cell->unlockData->isLocked);
    // Changes just the copy that was handed out, so the second read finds the cell still empty.
    cell->itemData = FullItem(10002, 1);
    EXPECT_FALSE(mini->GetCell(MiniBoardEventType::Picnic, 2, 2)->HasItem());
}

TEST_F(EventRecordsTest, TheEventStorageHandsOutItsHighestLevelFirst) {
    MiniBoardEventPrefs* mini = Prefs::Get<MiniBoardEventPrefs>();
    const auto type = MiniBoardEventType::Easter;
    // An empty storage answers level 1 with a count of 0, so callers must look at the count.
    // Removing from it is harmless.
    EXPECT_EQ(mini->GetHighestValueCount(type), std::make_pair(1, int64_t(0)));
    mini->RemoveHighestItemFromStorage(type);
    mini->AddItemStorage(type, 1, 3);
    // A level added with a count of 0 is passed over, so level 2 is the highest, not 4.
    mini->AddItemStorage(type, 4, 0);
    mini->AddItemStorage(type, 2, 5);
    EXPECT_EQ(mini->GetHighestValueCount(type), std::make_pair(2, int64_t(5)));
    mini->RemoveHighestItemFromStorage(type);
    EXPECT_EQ(mini->GetHighestValueCount(type), std::make_pair(2, int64_t(4)));
    EXPECT_EQ(mini->GetTotalItemStorageCount(type), 7);
    // Asking for 5 of the 4 left removes nothing at all, not the 4 that are there.
    mini->RemoveItemFromStorage(type, 2, 5);
    EXPECT_EQ(mini->GetHighestValueCount(type), std::make_pair(2, int64_t(4))) << "not enough stored";
    mini->RemoveItemFromStorage(type, 2, 4);
    EXPECT_EQ(mini->GetHighestValueCount(type), std::make_pair(1, int64_t(3)));
    EXPECT_FALSE(mini->CanRemoveItem(type, 2, 1)) << "an emptied level is removed";
}

TEST_F(EventRecordsTest, TheNextMissionFollowsTheHighestCompletedOne) {
    MiniBoardEventPrefs* mini = Prefs::Get<MiniBoardEventPrefs>();
    const auto type = MiniBoardEventType::Sakura;
    EXPECT_EQ(mini->GetNextMissionIndex(type), 0);
    LoseFocusAndWait();
    // Here a read does mark the record, because asking for a mission creates its entry. An entry
    // alone does not move the next mission on.
    mini->GetMissionProgress(type, 0);
    EXPECT_TRUE(PrefSystem::IsDirty("MiniBoardEventPrefs")) << "a new mission entry marks the record";
    EXPECT_EQ(mini->GetNextMissionIndex(type), 0);
    mini->SetMissionProgress(type, 0, true);
    mini->SetMissionProgress(type, 1, true);
    mini->AddMissionProgress(type, 2);
    // Mission 1 is the highest completed, so 2 comes next. Its progress of 1 leaves it
    // uncompleted, so it does not move the index to 3.
    EXPECT_EQ(mini->GetNextMissionIndex(type), 2);
    EXPECT_EQ(mini->GetCompletedMissionCount(type), 2);
    EXPECT_EQ(mini->GetMissionProgress(type, 2).currentMissionCount, 1);
}

} // namespace
