/*
 * Start-up runs as a routine: it waits briefly for the ad service, checks the country, starts
 * analytics, registers the common properties and then hooks purchases, ads and game actions. From
 * then on game code and these hooks build a property map and pass it to SendEvent, which drops it
 * while _enable is false. Ad callbacks go through OnFrameLoop to reach the main thread and take
 * their placement and reward from the last SetAdProperty call. Tutorial durations and sent-quest
 * marks live in the frame records, not in this object.
 */
#include "frame/managers/EventManager.h"

#include <algorithm>
#include <cctype>

#include "engine/async/FrameWaits.h"
#include "engine/base/Clock.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Platform.h"
#include "engine/core/Time.h"
#include "features/IAPManager.h"
#include "frame/managers/EventAnalyticsSettings.h"
#include "frame/managers/EventCommonProperties.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/TimeUtilities.h"
#include "sdk/Sdk.h"

namespace {

constexpr const char* FIRST_LAUNCH_KEY = "is_first_launch";
constexpr const char* FIRST_MERGE_TUTORIAL_KEY = "first_merge";
constexpr const char* LOAD_FAIL_NETWORK = "Load Fail";

// Divides as doubles so fractions survive: with 100-ns ticks, 25,000,000 become 2.5 seconds.
double TicksToSeconds(int64_t ticks) {
    return double(ticks) / double(eng::UtcClock::TICKS_PER_SECOND);
}

// True for empty text too. The unsigned char parameter matters, since std::isspace is undefined
// for negative values, which plain char can hold for non-ASCII bytes.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

// The constructing thread is taken as the main thread, and OnFrameLoop compares against it, so the
// manager must be created there.
EventManager::EventManager() : _mainThread(std::this_thread::get_id()) {}

bool EventManager::Initialize() {
    // A repeated call stops here, so the start-up routine and its subscriptions are not started
    // twice.
    if (!ContentManager::Initialize()) return false;
    _settings = EventAnalyticsSettings::Load();
    Main::StartRoutine(InitializeAsync());
    return true;
}

// Without settings no country is allowed. InitializeAsync relies on this: once the check has
// passed, _settings is not null.
bool EventManager::IsAllowedCountry(const std::string& code) const {
    if (!_settings) return false;
    const auto& regions = _settings->regions;
    return std::find(regions.begin(), regions.end(), code) != regions.end();
}

bool EventManager::CheckDeviceCountry() {
    try {
        sdk::IAdMediation& mediation = sdk::Sdk::Mediation();
        std::string code = mediation.IsInitialized() ? mediation.Configuration().countryCode : std::string();
        // The ad service's country comes first; the device region steps in when that service is
        // not up or gives a blank code.
        if (IsBlank(code)) code = eng::Platform::SystemRegion();
        return IsAllowedCountry(code);
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[EventManager] Device Check failed: {}", e.what());
        return false;
    }
}

eng::Task<> EventManager::InitializeAsync() {
    // The wait for the ad-mediation service runs in this routine itself, so it stops with Main.
    const double timeout = TicksToSeconds(COUNTRY_WAIT_TICKS);
    double waited = 0;
    // A throwing service accessor counts as not ready, so the wait goes on until the timeout
    // instead of ending the routine.
    auto ready = [] {
        try {
            return sdk::Sdk::Mediation().IsInitialized();
        } catch (const std::exception&) {
            return false;
        }
    };
    // Readiness is tested before the time, so a service already up costs no frame. Otherwise the
    // limit is 0.0003 s, and a single frame of 0.016 s already exceeds it.
    while (!ready() && waited < timeout) {
        co_await eng::NextFrame();
        waited += eng::Time::DeltaTime();
    }
    bool allowed = CheckDeviceCountry();
    if (!allowed) {
        eng::Log::Info("[EventManager] Analytics disabled: the country is not in the allowed list");
        _enable = false;
        co_return;
    }
    try {
        sdk::IEventAnalytics& analytics = sdk::Sdk::EventAnalytics();
        analytics.Start(_settings->appId, _settings->server);
        sdk::Sdk::Attribution().SetCustomUserId(analytics.DistinctId());
        analytics.EnableAutomaticEvents();
        // Must be set before the next calls, because SetCommonEvents and SessionStart return at
        // once while it is false. The common properties are registered before the first events so
        // that those can carry them.
        _enable = true;
        SetCommonEvents();
        analytics.TrackFirst("te_new_device");
        SessionStart();
        if (IAPManager* iap = Main::IAP()) iap->OnFirstPurchased.Add(this, [this] { OnFirstPurchased(); });
        HookAdCallbacks();
        GameEvents::OnGameAction.AddOwned(Main::Instance(), [this] { CheckDailyQuestEvent(); });
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[EventManager] Initialization failed: {}", e.what());
    }
}

void EventManager::SendEvent(const std::string& eventName, const sdk::Properties& properties) {
    if (!_enable) return;
    try {
        sdk::Sdk::EventAnalytics().Track(eventName, properties);
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[EventManager] SendEvent({}) failed: {}", eventName, e.what());
    }
}

void EventManager::SendEvent(const std::string& eventName, const std::string& propName,
                             const sdk::Properties& value) {
    sdk::Properties properties = sdk::NoProperties();
    properties[propName] = value;
    SendEvent(eventName, properties);
}

void EventManager::SetCommonEvents() {
    if (!_enable) return;
    // An existing id is kept, so calling this again does not split the run into two sessions.
    if (_currentSessionId.empty()) _currentSessionId = eng::Guid::NewText();
    auto common = std::make_shared<EventCommonProperties>(_currentSessionId, Main::Locale());
    // The service keeps the callback and may call it after this manager is gone; the watch then
    // yields an empty set. The shared pointer captured with it keeps the property builder alive.
    eng::LifetimeToken::Watch life = _life.GetWatch();
    sdk::Sdk::EventAnalytics().SetDynamicSuperProperties(
        [common, life] { return life ? common->GetDynamicSuperProperties() : sdk::NoProperties(); });
}

void EventManager::SetCommonEvents(const std::string& propName, const sdk::Properties& value) {
    if (!_enable) return;
    sdk::Properties properties = sdk::NoProperties();
    properties[propName] = value;
    try {
        sdk::Sdk::EventAnalytics().SetSuperProperties(properties);
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[EventManager] SetCommonEvents({}) failed: {}", propName, e.what());
    }
}

void EventManager::OnFirstPurchased() {
    SetCommonEvents("is_paying_user", true);
}

void EventManager::SetAdProperty(const AdsProperty& property) {
    _adsProperty = property;
}

void EventManager::SessionStart() {
    if (!_enable) return;
    FrameRecords& records = FrameRecords::Current();
    sdk::Properties properties = sdk::NoProperties();
    // An absent key means first launch. The flag is read before it is cleared below, so the first
    // run reports true and later ones false.
    properties["is_first_launch"] = records.GetBool(FIRST_LAUNCH_KEY, true);
    SendEvent("te_splash_show", properties);
    records.SetBool(FIRST_LAUNCH_KEY, false);
}

void EventManager::StartTutorial(const std::string& key) {
    // The start time is stored under the tutorial's own key; StepComplete must be given the same
    // key to measure from it.
    FrameRecords::Current().SetLong(key, eng::UtcClock::NowTicks());
    sdk::Properties properties = sdk::NoProperties();
    properties["tutorial_version"] = TUTORIAL_VERSION;
    properties["tutorial_type"] = key;
    SendEvent("te_tutorial_start", properties);
}

void EventManager::StepComplete(int step, const std::string& key, const std::string& type, bool isSkipped) {
    int64_t now = eng::UtcClock::NowTicks();
    // With no stored start the fallback is now itself, which gives a duration of 0. The time runs
    // from the tutorial's start, not from the previous step.
    double duration = TicksToSeconds(now - FrameRecords::Current().GetLong(key, now));
    sdk::Properties properties = sdk::NoProperties();
    properties["step_id"] = key;
    properties["step_index"] = step;
    properties["step_duration_sec"] = duration;
    properties["step_type"] = type;
    properties["is_skipped"] = isSkipped;
    properties["tutorial_version"] = TUTORIAL_VERSION;
    SendEvent("te_tutorial_step_complete", properties);
}

void EventManager::TutorialComplete() {
    const FrameRecords& records = FrameRecords::Current();
    // The key exists once StartTutorial has been called with "first_merge"; before that nothing is
    // sent.
    if (!records.HasKey(FIRST_MERGE_TUTORIAL_KEY)) return;
    int64_t now = eng::UtcClock::NowTicks();
    double duration = TicksToSeconds(now - records.GetLong(FIRST_MERGE_TUTORIAL_KEY, now));
    sdk::Properties properties = sdk::NoProperties();
    properties["tutorial_duration_sec"] = duration;
    properties["tutorial_version"] = TUTORIAL_VERSION;
    properties["merge_performed_count"] = records.MergeCount();
    // This is the net change against the starting balance: 620 gold reports 120, and spending
    // below 500 reports a negative number.
    properties["reward_gold_earned"] = records.Gold() - TUTORIAL_START_GOLD;
    properties["reward_diamond_earned"] = records.Dia() - TUTORIAL_START_DIA;
    SendEvent("te_tutorial_complete", properties);
}

std::string EventManager::RewardId(const RewardItem& reward) const {
    // A board item is named by its group and level value; without a locale manager it falls back
    // to the reward type's name, like the other rewards.
    if (reward.rewardType == RewardType::BoardItem) {
        if (LocalizationManager* locale = Main::Locale())
            return locale->GetItemNameKr(reward.group, reward.value);
    }
    return Enums::ToString(reward.rewardType);
}

sdk::Properties EventManager::GetRewardDictionary(const RewardItem& reward) const {
    sdk::Properties properties = sdk::NoProperties();
    properties["reward_type"] = Enums::ToString(reward.rewardType);
    properties["reward_id"] = RewardId(reward);
    properties["reward_amount"] = reward.qty;
    return properties;
}

sdk::Properties EventManager::GetRewardsArray(const std::vector<RewardItem>& rewards) const {
    // Created explicitly as an array, so an empty reward list is still sent as an empty array.
    sdk::Properties list = sdk::Properties::array();
    for (const auto& reward : rewards)
        list.push_back(GetRewardDictionary(reward));
    return list;
}

std::pair<std::string, int64_t> EventManager::GetRewardTypes(const std::vector<RewardItem>& rewards) const {
    std::string ids;
    int64_t total = 0;
    for (const auto& reward : rewards) {
        // The separator goes in only once there is text before it: ids A and B with quantities 5
        // and 10 give "A, B" and 15.
        if (!ids.empty()) ids += ", ";
        ids += RewardId(reward);
        total += reward.qty;
    }
    return {ids, total};
}

void EventManager::OnFrameLoop(std::function<void()> fn) {
    if (std::this_thread::get_id() == _mainThread) {
        fn();
        return;
    }
    // The watch is tested when the posted call runs, not when it is posted, so work still queued
    // when the manager is destroyed is skipped.
    eng::MainThreadQueue::Default().Post([life = _life.GetWatch(), fn = std::move(fn)] {
        if (life) fn();
    });
}

void EventManager::HookAdCallbacks() {
    sdk::FullScreenAdEvents& events = sdk::Sdk::Mediation().Events(sdk::AdFormat::Rewarded);
    Main* owner = Main::Instance();
    events.displayed.AddOwned(owner, [this](const std::string&, const sdk::AdInfo& info) {
        // The ad info is captured by value, since the posted call can run after the service's
        // reference has ended.
        OnFrameLoop([this, info] { OnAdDisplayed(info); });
    });
    events.rewardReceived.AddOwned(owner,
                                   [this](const std::string&, const sdk::AdReward&, const sdk::AdInfo& info) {
                                       OnFrameLoop([this, info] { OnAdRewardReceived(info); });
                                   });
    events.loadFailed.AddOwned(owner, [this](const std::string&, const sdk::AdError& error) {
        OnFrameLoop([this, error] { OnAdFailed(error, nullptr); });
    });
    events.displayFailed.AddOwned(
        owner, [this](const std::string&, const sdk::AdError& error, const sdk::AdInfo& info) {
            // The pointer refers to the copy held by this lambda and is valid only during the
            // call, so OnAdFailed must not keep it.
            OnFrameLoop([this, error, info] { OnAdFailed(error, &info); });
        });
}

// Requires a set ad property; the handlers test _adsProperty before calling.
double EventManager::SecondsSinceAdLoad() const {
    return TimeUtilities::GetSecondsDifference(_adsProperty->AdLoadTime, TimeUtilities::TimeCurrent());
}

void EventManager::OnAdDisplayed(const sdk::AdInfo& info) {
    if (!_enable || !_adsProperty) return;
    sdk::Properties properties = sdk::NoProperties();
    properties["ad_placement"] = _adsProperty->AdPlacement;
    properties["ad_id"] = _adsProperty->AdId;
    properties["ad_network"] = info.networkName;
    SendEvent("te_ad_show_start", properties);
}

void EventManager::OnAdRewardReceived(const sdk::AdInfo& info) {
    if (!_enable || !_adsProperty) return;
    sdk::Properties properties = sdk::NoProperties();
    properties["ad_placement"] = _adsProperty->AdPlacement;
    properties["ad_id"] = _adsProperty->AdId;
    properties["ad_network"] = info.networkName;
    properties["reward_type"] = _adsProperty->RewardType;
    properties["reward_amount"] = _adsProperty->RewardAmount;
    properties["ad_watch_duration_sec"] = SecondsSinceAdLoad();
    SendEvent("te_ad_show_complete", properties);
}

void EventManager::OnAdFailed(const sdk::AdError& error, const sdk::AdInfo* info) {
    if (!_enable || !_adsProperty) return;
    // A failed load passes no ad info and a failed display may have an empty network name; both
    // report "Load Fail" as the network.
    bool named = info && !info->networkName.empty();
    sdk::Properties properties = sdk::NoProperties();
    properties["ad_placement"] = _adsProperty->AdPlacement;
    properties["fail_reason"] = error.message;
    properties["ad_network"] = named ? info->networkName : std::string(LOAD_FAIL_NETWORK);
    properties["ad_watch_duration_sec"] = SecondsSinceAdLoad();
    properties["reward_type"] = _adsProperty->RewardType;
    SendEvent("te_ad_show_fail", properties);
}

// Runs on each game action and sends one event per finished quest. While analytics are off it
// returns before marking anything, so a quest finished meanwhile can still be reported later the
// same day.
void EventManager::CheckDailyQuestEvent() {
    if (!_enable) return;
    FrameRecords& records = FrameRecords::Current();
    for (const DailyQuestProgress& quest : records.TodayQuests()) {
        // Progress equal to the goal counts as finished: 4 of 5 is skipped, 5 of 5 is sent.
        if (quest.completedEventSent || quest.progress < quest.goal) continue;
        sdk::Properties reward = GetRewardDictionary(quest.reward);
        sdk::Properties properties = sdk::NoProperties();
        properties["quest_id"] = quest.id;
        properties["quest_type"] = quest.actionType;
        properties["reward_type"] = reward["reward_type"];
        properties["reward_id"] = reward["reward_id"];
        properties["reward_amount"] = reward["reward_amount"];
        properties["daily_quest_completed_count"] = records.CompletedQuestCount();
        properties["daily_quest_total_count"] = DAILY_QUEST_TOTAL_COUNT;
        SendEvent("te_daily_quest_complete", properties);
        // The mark is what keeps the next game action from sending the same quest again. The loop
        // walks a list returned by value, so changing the records here does not disturb it.
        records.MarkQuestCompletedEventSent(quest.id);
    }
}
