// The booted game against its real save records: what a first run leaves on disk, the collection's unlock
// events, and a purchase reaching the analytics services.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Platform.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "services/platform/PlatformSetup.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

/// Boots with the frame reading and writing the save records themselves, in a country with analytics on.
class SavedRecordsScenario : public BootFixture {
protected:
    // The constructor runs before the test body, so the real records and the region are in place
    // when the test boots.
    SavedRecordsScenario() {
        FrameRecords::Set(nullptr);
        eng::Platform::SetRegionOverride("KR");
    }
};

TEST_F(SavedRecordsScenario, AFirstRunLeavesEveryRecordOnDiskWithTheMigrationDone) {
    ASSERT_TRUE(BootToBoard());
    // The default is false, so a flag that was never stored fails as well.
    EXPECT_TRUE(Prefs::Get<SimplePrefs>()->Get<bool>(Main::UTC_MIGRATION_KEY, false));

    h->GetRuntime().Quit();
    // The quit may leave writes under way; looking for the files without this wait could miss the
    // last ones.
    PrefSystem::WaitForWrites();
    for (const std::string& key : PrefSystem::PrefKeys())
        EXPECT_TRUE(std::filesystem::exists(h->DataDir() + "/" + key + ".dat")) << key;
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

TEST_F(SavedRecordsScenario, NewItemsAndCharactersAreAnnouncedOnceWithTheirCollectionProgress) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(Main::Event()->IsEnabled());
    ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    // The starting board's generators and the first orders' customers are in the collection since the board
    // was built: start it empty.
    log->Clear();
    // Clear empties the collection, not the calls already recorded, so the events sent so far are
    // counted here and cut off below.
    const size_t itemsAtBoot = Tracked("te_collection_item_unlock").size();
    const size_t charactersAtBoot = Tracked("te_collection_character_unlock").size();

    // Five calls, three announcements expected: 101_1 and 101_2 once each, character 5 once. The
    // repeated calls must add nothing.
    log->RegisterItem(101, 1);
    log->RegisterItem(101, 1);
    log->RegisterItem(101, 2);
    log->RegisterCharacter(5);
    log->RegisterCharacter(5);

    std::vector<sdk::CallRecord> items = Tracked("te_collection_item_unlock");
    // Drops the boot's events, so index 0 is the first item registered by this test.
    items.erase(items.begin(), items.begin() + long(itemsAtBoot));
    ASSERT_EQ(items.size(), 2u) << "an item already in the collection is not announced again";
    EXPECT_EQ(items[0].properties["item_id"], "101_1");
    EXPECT_EQ(items[0].properties["item_merge_level"], 1);
    EXPECT_EQ(items[0].properties["collection_unlocked_count"], 1);
    EXPECT_EQ(items[0].properties["is_first_unlock_in_category"], true);
    EXPECT_EQ(items[1].properties["item_id"], "101_2");
    // The count includes the item being announced: 1 for 101_1, then 2 for 101_2, which is no
    // longer the first in its category.
    EXPECT_EQ(items[1].properties["collection_unlocked_count"], 2);
    EXPECT_EQ(items[1].properties["is_first_unlock_in_category"], false);
    const int total = items[0].properties["collection_total_count"].get<int>();
    ASSERT_GT(total, 2);
    // The rate is unlocked over total, as a fraction and not a percentage: with a total of 200,
    // the second item would report 2 / 200 = 0.01.
    EXPECT_FLOAT_EQ(items[1].properties["collection_progress_rate"].get<float>(), 2.0f / float(total));
    EXPECT_FALSE(items[0].properties["item_name"].get<std::string>().empty()) << "the Korean item name";

    std::vector<sdk::CallRecord> characters = Tracked("te_collection_character_unlock");
    characters.erase(characters.begin(), characters.begin() + long(charactersAtBoot));
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].properties["character_id"], 5);
    EXPECT_EQ(characters[0].properties["character_category"], "collection_protagonist");
    // Characters are counted apart from items: still 1, although two items are unlocked. The
    // property is spelled collection_unlock_count here, but collection_unlocked_count for items.
    EXPECT_EQ(characters[0].properties["collection_unlock_count"], 1);
    EXPECT_EQ(characters[0].properties["is_first_unlock_in_category"], true);
    // Registering also marks the record as changed, which is what gets the collection saved.
    EXPECT_TRUE(PrefSystem::IsDirty(ActionLogPrefs::KEY));
}

TEST_F(SavedRecordsScenario, APurchaseReachesEachAnalyticsServiceOnce) {
    ConfigureDesktopPlatform(true);
    ASSERT_TRUE(BootToBoard());
    sdk::StoreStandIn& store = StandIns().store;
    if (!store.IsInitialized()) store.Initialize();
    ASSERT_TRUE(StepUntil([&] { return store.IsInitialized(); }));
    // The outcome has to be queued before Purchase is called, so that this purchase takes it.
    store.PurchaseScript().Push(
        {sdk::StoreStandIn::PurchaseOutcome::Kind::Succeed, sdk::PurchaseFailureReason::Unknown, {}, 2});
    store.Purchase("xqr_dia_01");
    // Waits until the purchase is no longer in flight and stands as the single unfinished one.
    ASSERT_TRUE(StepUntil([&] { return store.Unfinished().size() == 1 && !store.PurchaseInFlight(); }));
    StepFor(0.1);

    // The services use different names for the same purchase. Each count is exact, so a lost event
    // and a doubled one both fail.
    EXPECT_EQ(StandIns().appAnalytics.Recorder().Count("log_event"), 1);
    EXPECT_EQ(StandIns().attribution.Recorder().Count("in_app_purchase"), 1);
    EXPECT_EQ(StandIns().gameMetrics.Recorder().Count("business_event"), 1);
}

} // namespace
