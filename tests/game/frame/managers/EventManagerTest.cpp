#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/KeyValueStore.h"
#include "features/IAPManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/utilities/TimeUtilities.h"
#include "tests/game/frame/managers/MainFixture.h"

namespace {

// The tests compare the sequence of keys, so this relies on Properties keeping its keys in the
// order they were added.
std::vector<std::string> Keys(const sdk::Properties& properties) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : properties.items())
        keys.push_back(key);
    return keys;
}

/// The first n keys: an event's own keys come before the common properties.
std::vector<std::string> OwnKeys(const sdk::CallRecord& record, size_t n) {
    auto keys = Keys(record.properties);
    // The min only lets the list shrink. A plain resize to n would pad a short list with empty
    // names.
    keys.resize(std::min(n, keys.size()));
    return keys;
}

class EventManagerTest : public MainFixture {
protected:
    sdk::EventAnalyticsStandIn& Analytics() { return sdk::Sdk::StandIns().eventAnalytics; }
    sdk::AdMediationStandIn& Mediation() { return sdk::Sdk::StandIns().mediation; }
    EventManager& Events() { return *Main::Event(); }

    /// Boots with analytics on (device region "KR", no mediation service).
    EventManager& BootEnabled() {
        // Has to come before Boot, because the country check is made during start-up.
        eng::Platform::SetRegionOverride("KR");
        Boot();
        EXPECT_TRUE(Events().IsEnabled());
        return Events();
    }
    /// An energy-shop offer requested now, with the stored advertising id.
    AdsProperty AdContext() {
        // The id is not passed to AdsProperty but reaches the events through this stored key. The
        // request time taken in the next line is the point from which the watch duration is
        // counted.
        eng::KeyValueStore::SetString("ad_id", "ad-id-1");
        return AdsProperty("energy_shop", TimeUtilities::TimeCurrent(), "Energy", 20);
    }
};

// mediationCountry matters only when mediationStarted is true. The last field is the expected
// result of the country check.
struct GateCase {
    bool mediationStarted;
    const char* mediationCountry;
    const char* deviceRegion;
    bool enabled;
};

class CountryGateTest : public EventManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(CountryGateTest, OnlyForTheAllowedCountries) {
    const GateCase& c = GetParam();
    eng::Platform::SetRegionOverride(c.deviceRegion);
    // The mediation service has to be up before Boot, so that its country is already there when
    // the manager decides. The steps give its start time to finish.
    if (c.mediationStarted) {
        Mediation().SetConfiguration({sdk::ConsentRegion::Elsewhere, c.mediationCountry});
        Mediation().Initialize({});
        h->Step(2);
        ASSERT_TRUE(Mediation().IsInitialized());
    }
    Boot();

    EXPECT_EQ(Events().IsEnabled(), c.enabled);
    EXPECT_EQ(Analytics().IsStarted(), c.enabled);
    // The splash event is sent as part of start-up, so exactly one is expected when the gate is
    // open and none when it is closed.
    EXPECT_EQ(Tracked("te_splash_show").size(), c.enabled ? 1u : 0u);
    EXPECT_EQ(h->Logs().Contains("[EventManager] Analytics disabled"), !c.enabled);
    // A closed gate is a normal outcome: it is logged, but no error line may name the manager.
    for (const auto& line : h->Logs().Errors())
        EXPECT_EQ(line.text.find("[EventManager]"), std::string::npos);
}

// In the row with "DE" and "US" the device region alone would pass, yet analytics stays off,
// because a country from mediation overrides the region in both directions. Only a blank country
// falls back to it.
INSTANTIATE_TEST_SUITE_P(Cases, CountryGateTest,
                         ::testing::Values(GateCase{false, "", "KR", true},     // no mediation: device region
                                           GateCase{false, "", "JP", true},     //
                                           GateCase{false, "", "FR", false},    //
                                           GateCase{false, "", "", false},      // no region at all
                                           GateCase{true, "US", "FR", true},    // mediation's country wins
                                           GateCase{true, "DE", "US", false},   //
                                           GateCase{true, "  ", "US", true},    // blank code: device region
                                           GateCase{true, "", "FR", false},     //
                                           GateCase{true, "kr", "FR", false})); // exact, case-sensitive

TEST_F(EventManagerTest, StartHooksTheServicesInOrder) {
    BootEnabled();
    const auto& records = Analytics().Recorder().Records();
    std::vector<std::string> calls;
    for (const auto& record : records)
        if (record.call != "automatic_event")
            calls.push_back(record.call + (record.name.empty() ? "" : ":" + record.name));
    // The dynamic super properties are set before the first track call, so even te_new_device can
    // carry them.
    std::vector<std::string> expected = {"start", "enable_automatic_events", "set_dynamic_super_properties",
                                         "track_first:te_new_device", "track:te_splash_show"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(records.front().properties["app_id"], "00000000000000000000000000000000");
    EXPECT_EQ(records.front().properties["server"], "https://events.invalid/sync");
    EXPECT_FALSE(Analytics().DistinctId().empty());
    // Attribution gets the same id as analytics, so that the data of both services can be matched
    // to one user.
    EXPECT_EQ(sdk::Sdk::StandIns().attribution.CustomUserId(), Analytics().DistinctId());
}

TEST_F(EventManagerTest, FirstLaunchIsReportedOnce) {
    EventManager& events = BootEnabled();
    ASSERT_EQ(Tracked("te_splash_show").size(), 1u);
    EXPECT_EQ(Tracked("te_splash_show")[0].properties["is_first_launch"], true);
    // Boot has already sent the first splash event with the flag true. A second session start in
    // the same run sends the event again, now with false.
    events.SessionStart();
    ASSERT_EQ(Tracked("te_splash_show").size(), 2u);
    EXPECT_EQ(Tracked("te_splash_show")[1].properties["is_first_launch"], false);
}

TEST_F(EventManagerTest, EveryEventCarriesTheCommonProperties) {
    // Set before Boot and chosen to differ from each other, so a value that lands under the wrong
    // key shows up.
    records->playerLevel = 7;
    records->energy = 40;
    records->gold = 1200;
    records->dia = 30;
    records->chapter = 2;
    records->scene = 3;
    records->group = 1;
    records->decoCompleted = 3;
    records->decoTotal = 12;
    records->miniBoardEvent = "Picnic";
    EventManager& events = BootEnabled();

    events.SendEvent("te_shop_open", "shop_tab", "packages");
    auto sent = Tracked("te_shop_open");
    ASSERT_EQ(sent.size(), 1u);
    const sdk::Properties& p = sent[0].properties;
    // The event's own key comes first, followed by the common ones in a fixed order.
    std::vector<std::string> expected = {"shop_tab",
                                         "player_level",
                                         "energy_balance",
                                         "gold_balance",
                                         "dia_balance",
                                         "current_chapter_group_id",
                                         "current_chapter_progress",
                                         "current_miniboard_event",
                                         "session_id",
                                         "language_code"};
    EXPECT_EQ(Keys(p), expected);
    EXPECT_EQ(p["player_level"], 7);
    EXPECT_EQ(p["energy_balance"], 40);
    EXPECT_EQ(p["gold_balance"], 1200);
    EXPECT_EQ(p["dia_balance"], 30);
    // Chapter 2, scene 3 and group 1, each padded to two digits and joined with underscores.
    EXPECT_EQ(p["current_chapter_group_id"], "02_03_01");
    // 3 of 12 decoration spots are done, which gives 0.25.
    EXPECT_FLOAT_EQ(p["current_chapter_progress"].get<float>(), 0.25f);
    EXPECT_EQ(p["current_miniboard_event"], "Picnic");
    // 36 characters is the length of a GUID written with its hyphens.
    EXPECT_EQ(p["session_id"].get<std::string>().size(), 36u);
    EXPECT_EQ(p["language_code"], "en");

    records->gold = 1500;
    // Uses the overload that takes a whole property object. The gold changed just before must show
    // in this event.
    events.SendEvent("te_shop_open", sdk::Properties{{"shop_tab", "packages"}});
    auto again = Tracked("te_shop_open");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].properties["gold_balance"], 1500) << "read fresh at each event";
    EXPECT_EQ(again[1].properties["session_id"], p["session_id"]) << "one session id per run";
}

TEST_F(EventManagerTest, CommonPropertiesWithoutDecorationSpotsReportNoProgress) {
    BootEnabled().SendEvent("te_x", sdk::NoProperties());
    auto sent = Tracked("te_x");
    ASSERT_EQ(sent.size(), 1u);
    // With no spots there is nothing to divide by, so the progress is reported as 0.
    EXPECT_EQ(sent[0].properties["current_chapter_progress"], 0.0);
    EXPECT_EQ(sent[0].properties["current_miniboard_event"], "None");
}

TEST_F(EventManagerTest, FirstPurchaseMarksAPayingUser) {
    BootEnabled();
    // No purchase is run: the manager subscribed during boot, so raising the event is enough.
    Main::IAP()->OnFirstPurchased.Raise();
    EXPECT_EQ(Analytics().SuperProperties()["is_paying_user"], true);
}

TEST_F(EventManagerTest, TutorialEventsKeepTheirKeyOrder) {
    records->merges = 4;
    records->gold = 620;
    records->dia = 45;
    EventManager& events = BootEnabled();

    events.StartTutorial("first_merge");
    // The step ends 5 s after the start and the tutorial another 5 s later. The step therefore
    // reports 5 s and the completion, counted from the first_merge start, 10 s.
    h->AdvanceUtc(5);
    events.StepComplete(2, "first_merge", "merge", false);
    h->AdvanceUtc(5);
    events.TutorialComplete();

    auto start = Tracked("te_tutorial_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(OwnKeys(start[0], 2), (std::vector<std::string>{"tutorial_version", "tutorial_type"}));
    EXPECT_EQ(start[0].properties["tutorial_version"], "v1.0");
    EXPECT_EQ(start[0].properties["tutorial_type"], "first_merge");

    auto step = Tracked("te_tutorial_step_complete");
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(OwnKeys(step[0], 6), (std::vector<std::string>{"step_id", "step_index", "step_duration_sec",
                                                             "step_type", "is_skipped", "tutorial_version"}));
    EXPECT_DOUBLE_EQ(step[0].properties["step_duration_sec"].get<double>(), 5.0);
    EXPECT_EQ(step[0].properties["step_index"], 2);

    auto done = Tracked("te_tutorial_complete");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(OwnKeys(done[0], 5),
              (std::vector<std::string>{"tutorial_duration_sec", "tutorial_version", "merge_performed_count",
                                        "reward_gold_earned", "reward_diamond_earned"}));
    EXPECT_DOUBLE_EQ(done[0].properties["tutorial_duration_sec"].get<double>(), 10.0);
    EXPECT_EQ(done[0].properties["merge_performed_count"], 4);
    // Earnings are the balance minus a fixed base: 620 gold gives 120, so the base is 500, and 45
    // dia gives -5 from a base of 50. The result may be negative and is sent as it is.
    EXPECT_EQ(done[0].properties["reward_gold_earned"], 120);
    EXPECT_EQ(done[0].properties["reward_diamond_earned"], -5);
}

TEST_F(EventManagerTest, TutorialEdgeCases) {
    EventManager& events = BootEnabled();
    events.TutorialComplete();
    EXPECT_TRUE(Tracked("te_tutorial_complete").empty()) << "needs the first-merge start";
    // Unlike the completion, a step of a tutorial that never started is still sent, with a
    // duration of 0.
    events.StepComplete(1, "never_started", "tap", true);
    auto step = Tracked("te_tutorial_step_complete");
    ASSERT_EQ(step.size(), 1u);
    EXPECT_DOUBLE_EQ(step[0].properties["step_duration_sec"].get<double>(), 0.0);
    EXPECT_EQ(step[0].properties["is_skipped"], true);
}

TEST_F(EventManagerTest, OffDropsEverySendButStoresTheTutorialStart) {
    // Boots without the region override, so the gate stays closed. The assertion below makes sure
    // of that before anything is sent.
    Boot();
    EventManager& events = Events();
    ASSERT_FALSE(events.IsEnabled());
    events.StartTutorial("tutorial/bubble");
    events.SendEvent("te_shop_open", "shop_tab", "packages");
    events.SessionStart();
    events.SetAdProperty(AdContext());
    Mediation().Events(sdk::AdFormat::Rewarded).displayed.Raise("unit", sdk::AdInfo{});
    // The start time is stored under the tutorial type as its key, in UTC ticks. Matching it
    // exactly works because the clock does not move between the two reads.
    EXPECT_EQ(records->GetLong("tutorial/bubble", 0), eng::UtcClock::NowTicks());
    // Not even the start call or the automatic events reach the service, so the recorder is
    // completely empty.
    EXPECT_EQ(Analytics().Recorder().Records().size(), 0u);
}

TEST_F(EventManagerTest, RewardedAdEventsReportTheAdContext) {
    EventManager& events = BootEnabled();
    auto& rewarded = Mediation().Events(sdk::AdFormat::Rewarded);
    sdk::AdInfo info;
    info.networkName = "StandIn";

    // Raised before any ad context is set. Without one the placement is unknown, so nothing is
    // sent.
    rewarded.displayed.Raise("unit", info);
    EXPECT_TRUE(Tracked("te_ad_show_start").empty()) << "no ad context yet";

    events.SetAdProperty(AdContext());
    h->AdvanceUtc(12);
    rewarded.displayed.Raise("unit", info);
    rewarded.rewardReceived.Raise("unit", sdk::AdReward{"Reward", 1}, info);
    rewarded.displayFailed.Raise("unit", sdk::AdError{-23, "Display failed"}, info);
    // A failed load has no AdInfo and so no network name. The event carries the fixed text "Load
    // Fail" in its place.
    rewarded.loadFailed.Raise("unit", sdk::AdError{204, "No fill"});

    auto start = Tracked("te_ad_show_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(OwnKeys(start[0], 3), (std::vector<std::string>{"ad_placement", "ad_id", "ad_network"}));
    EXPECT_EQ(start[0].properties["ad_placement"], "energy_shop");
    EXPECT_EQ(start[0].properties["ad_id"], "ad-id-1");
    EXPECT_EQ(start[0].properties["ad_network"], "StandIn");

    auto complete = Tracked("te_ad_show_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(OwnKeys(complete[0], 6),
              (std::vector<std::string>{"ad_placement", "ad_id", "ad_network", "reward_type", "reward_amount",
                                        "ad_watch_duration_sec"}));
    // Type and amount come from the ad context, Energy and 20, and not from the "Reward" and 1
    // that the service passed with its callback.
    EXPECT_EQ(complete[0].properties["reward_type"], "Energy");
    EXPECT_EQ(complete[0].properties["reward_amount"], 20);
    EXPECT_DOUBLE_EQ(complete[0].properties["ad_watch_duration_sec"].get<double>(), 12.0);

    auto failed = Tracked("te_ad_show_fail");
    // Display and load failures share one event name, in the order they were raised.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(OwnKeys(failed[0], 5), (std::vector<std::string>{"ad_placement", "fail_reason", "ad_network",
                                                               "ad_watch_duration_sec", "reward_type"}));
    EXPECT_EQ(failed[0].properties["fail_reason"], "Display failed");
    EXPECT_EQ(failed[0].properties["ad_network"], "StandIn");
    EXPECT_EQ(failed[1].properties["fail_reason"], "No fill");
    EXPECT_EQ(failed[1].properties["ad_network"], "Load Fail");
}

TEST_F(EventManagerTest, AdCallbacksFromAnotherThreadWaitForTheFrameLoop) {
    EventManager& events = BootEnabled();
    events.SetAdProperty(AdContext());
    std::thread sdkThread(
        [this] { Mediation().Events(sdk::AdFormat::Rewarded).displayed.Raise("unit", {}); });
    // Joining first guarantees that the callback has been raised, so the empty result below cannot
    // be a matter of timing.
    sdkThread.join();
    EXPECT_TRUE(Tracked("te_ad_show_start").empty());
    // One frame is enough to run the waiting callback on the main loop.
    h->Step();
    EXPECT_EQ(Tracked("te_ad_show_start").size(), 1u);
}

TEST_F(EventManagerTest, DailyQuestCompletionIsSentOncePerQuest) {
    // Quest 11 is done at 3 of 3 and not yet reported, 12 is at 1 of 2, and 13 is past its target
    // with 9 of 5 but already reported. Only 11 may produce an event.
    records->quests = {
        {11, "merge", 3, 3, RewardItem(RewardType::Gold, "0_0", 100), false},
        {12, "order_complete", 1, 2, RewardItem(RewardType::Dia, "0_0", 5), false},
        {13, "use_energy", 9, 5, RewardItem(RewardType::Energy, "0_0", 10), true},
    };
    BootEnabled();
    GameEvents::OnGameAction.Raise();
    // The second action finds quest 11 marked as sent and must not report it again.
    GameEvents::OnGameAction.Raise();

    auto sent = Tracked("te_daily_quest_complete");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(OwnKeys(sent[0], 7),
              (std::vector<std::string>{"quest_id", "quest_type", "reward_type", "reward_id", "reward_amount",
                                        "daily_quest_completed_count", "daily_quest_total_count"}));
    EXPECT_EQ(sent[0].properties["quest_id"], 11);
    EXPECT_EQ(sent[0].properties["quest_type"], "merge");
    EXPECT_EQ(sent[0].properties["reward_type"], "Gold");
    // A currency is reported under its type name, not under the "0_0" key it carries.
    EXPECT_EQ(sent[0].properties["reward_id"], "Gold");
    EXPECT_EQ(sent[0].properties["reward_amount"], 100);
    // Quests 11 and 13 are both complete, so quests reported earlier count too.
    EXPECT_EQ(sent[0].properties["daily_quest_completed_count"], 2);
    EXPECT_EQ(sent[0].properties["daily_quest_total_count"], 5);
    EXPECT_TRUE(records->quests[0].completedEventSent);

    // Quest 12 now stands at 2 of 2, so the next game action reports it.
    records->quests[1].progress = 2;
    GameEvents::OnGameAction.Raise();
    ASSERT_EQ(Tracked("te_daily_quest_complete").size(), 2u);
    EXPECT_EQ(Tracked("te_daily_quest_complete")[1].properties["quest_id"], 12);
}

TEST_F(EventManagerTest, RewardIdsAndTotals) {
    EventManager& events = BootEnabled();
    RewardItem gold(RewardType::Gold, "0_0", 100);
    RewardItem dia(RewardType::Dia, "0_0", 5);
    // The key "1_3" names a board item, and its two numbers are the arguments of the name lookup
    // below.
    RewardItem box("1_3", 2);

    auto [ids, total] = events.GetRewardTypes({gold, dia, box});
    EXPECT_EQ(ids, "Gold, Dia, " + Main::Locale()->GetItemNameKr(1, 3));
    // Adds up the amounts whatever their kind: 100 + 5 + 2.
    EXPECT_EQ(total, 107);
    auto [single, amount] = events.GetRewardTypes({dia});
    EXPECT_EQ(single, "Dia");
    EXPECT_EQ(amount, 5);

    sdk::Properties board = events.GetRewardDictionary(box);
    EXPECT_EQ(Keys(board), (std::vector<std::string>{"reward_type", "reward_id", "reward_amount"}));
    EXPECT_EQ(board["reward_type"], "BoardItem");
    // Finding the text at position 0 is a starts-with check: the id is the item key followed by a
    // bracket.
    EXPECT_EQ(board["reward_id"].get<std::string>().rfind("1_3(", 0), 0u);
    EXPECT_EQ(board["reward_amount"], 2);
    EXPECT_EQ(events.GetRewardsArray({gold, box}).size(), 2u);
}

TEST_F(EventManagerTest, AFailingServiceIsLoggedNotThrown) {
    EventManager& events = BootEnabled();
    // Makes the next service call throw. The manager has to catch it and log the event name, so
    // that an analytics failure never interrupts the game.
    Analytics().ThrowOnNextCall("service down");
    EXPECT_NO_THROW(events.SendEvent("te_x", sdk::NoProperties()));
    EXPECT_TRUE(h->Logs().Contains("[EventManager] SendEvent(te_x) failed: service down"));
}

TEST_F(EventManagerTest, AFailingStartIsLoggedAndLeavesWhatWasDone) {
    // An allowed region, so the country check cannot be the reason why analytics ends up off.
    eng::Platform::SetRegionOverride("US");
    // Armed before Boot, so the throw hits the first service call of start-up. Boot must still
    // complete.
    Analytics().ThrowOnNextCall("no start");
    Boot();
    EXPECT_FALSE(Events().IsEnabled());
    EXPECT_TRUE(h->Logs().Contains("[EventManager] Initialization failed: no start"));
}

} // namespace
