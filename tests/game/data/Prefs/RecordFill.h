/*
 * Gives the save records handed out by Prefs::Get a fixed set of values, one record after another.
 * FullItem and LockedCell build the nested board data, and FillEveryRecord writes it, together
 * with plain numbers, flags and texts, through each record's own methods. Nothing is returned: a
 * caller reads the values back from the same records, before or after a trip through the files.
 * The pointers from Prefs::Get are used without a null check, so the records must be available
 * before the call.
 */
#pragma once
/// Puts every saved field of every save record away from its default, so a file round trip shows them all.
#include <memory>

#include "data/CellData.h"
#include "data/ItemData.h"
#include "data/OrderData.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/CustomerQuestPrefs.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"

/// A generator item with every part set: a chest lock, a battery and a bubble.
inline std::shared_ptr<ItemData> FullItem(int group, int value) {
    auto item = std::make_shared<ItemData>();
    item->group = group;
    item->value = value;
    item->type = ItemType::Origin;
    item->state = ItemState::Frozen;
    item->originItemData = std::make_shared<OriginItemData>();
    item->originItemData->originUnlock = std::make_shared<OriginUnlockData>();
    item->originItemData->originUnlock->isLocked = true;
    // The three times in this item end in 904, 905 and 906, so two swapped fields would show. At
    // this size doubles lie 1024 apart, so a number that passed through a double would come back
    // as 904 for all three.
    item->originItemData->originUnlock->unlockFinishTime = 5'250'398'882'427'387'904;
    item->originItemData->battery = std::make_shared<BatteryData>();
    item->originItemData->battery->count = 220;
    item->originItemData->battery->ChargeStartDate = 5'250'398'882'427'387'905;
    item->bubbleData = std::make_shared<BubbleData>();
    item->bubbleData->BubbleFinishTime = 5'250'398'882'427'387'906;
    item->bubbleData->bubbleType = BubbleType::Ad;
    item->isEventPassSet = true;
    return item;
}

// The cell keeps the pointer it is given and copies no item, so a caller may hand the same item to
// several cells.
inline std::shared_ptr<CellData> LockedCell(int requiredLevel, std::shared_ptr<ItemData> item) {
    auto cell = std::make_shared<CellData>();
    cell->unlockData = std::make_shared<CellUnlockData>();
    cell->unlockData->isLocked = true;
    cell->unlockData->requiredLevel = requiredLevel;
    cell->itemData = std::move(item);
    return cell;
}

inline void FillEveryRecord() {
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    play->SetIsAcceptedRating(true);
    play->SetFirstSessionTime(5'250'398'882'427'387'904);
    // Lies 95 above the first session time, which tells the two fields apart.
    play->SetLastSessionTime(5'250'398'882'427'387'999);
    play->SetSessionCount(17);
    // Above the signed 32-bit limit of 2,147,483,647 but within the unsigned one. Read back as a
    // signed int it would turn into -294,967,296.
    play->Level().SetValue(4'000'000'000u);
    play->Exp().SetValue(33);

    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->Gold().SetValue(-12);
    // Needs more than 32 bits: cut to 32 it would read 410,065,408. The negative gold above does
    // the same job for the sign.
    currency->Dia().SetValue(9'000'000'000);
    currency->Energy().SetValue(7);
    currency->SetLatestExitTime(1);
    currency->SetEnergyUseTime(5'250'398'882'427'387'904);

    BoardPrefs* board = Prefs::Get<BoardPrefs>();
    // Made once and passed to two LockedCell calls, so the cells and their lock data are separate
    // while the item pointer is equal in both.
    auto shared = FullItem(12, 4);
    board->SetCell(0, 1, LockedCell(7, shared));
    board->SetCell(6, 8, LockedCell(3, shared)); // one item reached twice stays one object
    // A cell without an item, so that the empty case is written as well.
    board->SetCell(2, 3, std::make_shared<CellData>());
    board->SetIsBottomRowUnlocked(true);

    OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    auto order = std::make_shared<OrderData>();
    order->property = std::make_shared<OrderProperty>();
    order->property->wave = 2;
    order->property->orderNum = 3;
    order->property->characterId = 4;
    // The numbers after the type are group, level and rate, so the first entry is item 5_6 at rate
    // 70.
    order->property->mergeItems = {MergeItemProperty(ItemType::B, 5, 6, 70),
                                   MergeItemProperty(ItemType::C, 7, 1, 30)};
    order->property->rewardItems = {RewardItem(RewardType::Gold, "0_0", 100)};
    order->property->extraRewardItems = {RewardItem(RewardType::BoardItem, "21_2", 1)};
    orders->AddOrder(order);
    orders->SetCurrentWave(3);
    orders->SetCurrentOrderIdx(2);
    orders->SetLastWaveStartTime(638'712'864'000'000'000);
    orders->SetCreateOrderTime(3);

    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    storage->Push({12, 3});
    // Lower than the first entry in both numbers, so sorting the entries would change their order
    // visibly.
    storage->Push({5, 1});

    InventoryPrefs* inventory = Prefs::Get<InventoryPrefs>();
    inventory->SetCurrentCapacity(6);
    inventory->SetCurrentSortType(SortType::Origin);
    inventory->SetCurrentLayoutType(LayoutType::Six);
    inventory->Add(FullItem(30, 2));

    MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    meta->SetChapterStart(1);
    meta->SetDecoCompleted(1, 1, 11, true);
    meta->AdvanceChapter();
    meta->AdvanceScene();
    meta->AdvanceGroup();

    Prefs::Get<DLCPrefs>()->SetEndDateTicks("daily_gift/daily_basic", 638'712'864'000'000'000);

    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    log->Action(GameActionType::MERGE, "", 5);
    log->SetCumulativeCount(GameActionType::MERGE, "", 9);
    log->RegisterItem(3, 2);

    IAPPrefs* iap = Prefs::Get<IAPPrefs>();
    iap->AddPurchase("xqr_pass_level_0", "T-1");
    iap->AddPurchase("xqr_dia_1", "T-2");
    // Cancels the second purchase only. The first stays as added, so both cases pass through the
    // record.
    iap->CancelPurchase("xqr_dia_1");
    iap->SetSaleStartTime("xqr_dia_1", 638'712'864'000'000'000);
    iap->IncrementPurchaseCount("xqr_dia_1");
    iap->AddPurchaseKRWPriceInfo(1200);
    // 1.99 has no exact binary floating-point form, so the price is parsed from text. Parse is
    // dereferenced unchecked, which needs a text that is a valid decimal.
    iap->AddLocalizedPrice(*eng::Decimal::Parse("1.99"));
    iap->AddLocalizedPrice(*eng::Decimal::Parse("2.50"));

    Prefs::Get<PassPrefs>()->SetRewarded(PassType::Merge, RewardTier::Premium, 3);

    CustomerQuestPrefs* quests = Prefs::Get<CustomerQuestPrefs>();
    quests->StartQuest(9);
    quests->StartQuest(2);
    quests->AddQuestProgress(2, 4);
    // Sets index 1 and leaves index 0 alone, so a shifted index would show. Quest 9 gets a claim
    // and quest 2 gets progress, which keeps their data different.
    quests->GetQuestData(9).goalRewardClaimed[1] = true;

    DailyGiftPrefs* gifts = Prefs::Get<DailyGiftPrefs>();
    // This is a copy. The changes below reach the record only through UpdateData.
    DailyGiftData gift = gifts->GetData(DailyGiftPrefs::DAILY_BASIC);
    gift.day = 7;
    gift.dailyReceived = true;
    gift.day7Received = true;
    gift.dailyVisit = true;
    gifts->UpdateData(DailyGiftPrefs::DAILY_BASIC, gift);

    DailyQuestPrefs* daily = Prefs::Get<DailyQuestPrefs>();
    // The result is dropped, so the call counts only for what it does to the record. The ids may
    // still be empty, and front() on an empty container is undefined, hence the check below.
    daily->GetTodayQuestProperties();
    if (!daily->TodayQuestIds().empty()) daily->MarkQuestCompletedEventSent(daily->TodayQuestIds().front());

    MiniBoardEventPrefs* mini = Prefs::Get<MiniBoardEventPrefs>();
    // Comes before the other SnowFlake calls, so a reset cannot wipe what they set.
    mini->ResetEventBoard(MiniBoardEventType::SnowFlake, "2026-12-01");
    mini->SetCell(MiniBoardEventType::SnowFlake, 1, 2, FullItem(10001, 3));
    mini->SetParadeProgress(MiniBoardEventType::SnowFlake, 4);
    mini->AddMissionProgress(MiniBoardEventType::SnowFlake, 0);
    mini->SetMissionProgress(MiniBoardEventType::SnowFlake, 0, true);
    mini->SetBasicRewardReceived(MiniBoardEventType::SnowFlake, 0, true);
    // The amount needs more than 32 bits: cut to 32 it would read 705,032,704.
    mini->AddItemStorage(MiniBoardEventType::SnowFlake, 2, 5'000'000'000);
    mini->AddPurchaseCount(MiniBoardEventType::SnowFlake, "package_1", 2);
    mini->SetFirstSession(MiniBoardEventType::SnowFlake, false);

    SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    // One key for each value type the record takes: int, float, text, bool and 64-bit integer.
    // 0.25 is exact in binary, and the name is not ASCII, so its byte count differs from its
    // character count.
    simple->Set("level_reward/received", 3);
    simple->Set("scale", 0.25f);
    simple->Set("name", "히어로");
    simple->Set("UTC_MIGRATION_COMPLETE", true);
    // The cast picks the 64-bit overload whatever type the platform gives the literal.
    simple->Set("first_merge", int64_t(638'712'864'000'000'000));
}
