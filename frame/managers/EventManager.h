#pragma once
/// The game's single door to the event-analytics service: decides once per run whether analytics are on,
/// starts the service with the common properties, sends the game's "te_" events and those of no screen
/// (session start, tutorials, rewarded ads, daily-quest completion) and marks paying players.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/LifetimeToken.h"
#include "frame/managers/ContentManager.h"
#include "frame/types/AdsProperty.h"
#include "frame/types/RewardItem.h"
#include "sdk/AdMediation.h"
#include "sdk/Properties.h"

class EventAnalyticsSettings;

/// While analytics are off every send is dropped silently. Main thread only: service callbacks that arrive on
/// another thread are moved onto the frame loop first.
class EventManager final : public ContentManager {
public:
    static constexpr const char* TUTORIAL_VERSION = "v1.0";
    /// How long the country check waits for the ad-mediation service, in 100-ns ticks of frame time: 3000
    /// ticks are 0.3 ms, so only a service that is up within a frame gives the country; otherwise the device
    /// region decides.
    static constexpr int64_t COUNTRY_WAIT_TICKS = 3000;
    static constexpr int DAILY_QUEST_TOTAL_COUNT = 5;
    /// Starting balances the tutorial-complete event reports the earnings against.
    static constexpr int64_t TUTORIAL_START_GOLD = 500;
    static constexpr int64_t TUTORIAL_START_DIA = 50;

    EventManager();

    /// First call only: reads the settings and the records, then starts the country check and the service
    /// start on the frame loop without waiting.
    bool Initialize() override;
    void Clear() override { ContentManager::Clear(); }

    /// Hands the event to the service while analytics are on (a failing service is logged, not thrown); every
    /// sender builds a new map per event.
    void SendEvent(const std::string& eventName, const sdk::Properties& properties);
    void SendEvent(const std::string& eventName, const std::string& propName, const sdk::Properties& value);
    /// Makes the session id once and registers the common properties with the service.
    void SetCommonEvents();
    /// Sets one property every later event carries.
    void SetCommonEvents(const std::string& propName, const sdk::Properties& value);
    void OnFirstPurchased();
    /// The context of the rewarded ad about to be shown; it stays until the next one is set.
    void SetAdProperty(const AdsProperty& property);

    /// "te_splash_show" with whether this is the first launch.
    void SessionStart();
    /// Stores the tutorial's start (also while analytics are off) and sends "te_tutorial_start".
    void StartTutorial(const std::string& key);
    void StepComplete(int step, const std::string& key, const std::string& type, bool isSkipped);
    /// Sends "te_tutorial_complete" once the first-merge tutorial has started.
    void TutorialComplete();

    /// {"reward_type", "reward_id", "reward_amount"}; board items are named by their Korean identifier.
    sdk::Properties GetRewardDictionary(const RewardItem& reward) const;
    sdk::Properties GetRewardsArray(const std::vector<RewardItem>& rewards) const;
    /// The reward ids joined by ", " and the sum of the quantities.
    std::pair<std::string, int64_t> GetRewardTypes(const std::vector<RewardItem>& rewards) const;

    bool IsEnabled() const { return _enable; }
    void SetEnabled(bool enable) { _enable = enable; }
    int SessionRouletteTime() const { return _sessionRouletteTime; }
    void SetSessionRouletteTime(int count) { _sessionRouletteTime = count; }

private:
    bool CheckDeviceCountry();
    eng::Task<> InitializeAsync();
    bool IsAllowedCountry(const std::string& code) const;
    void HookAdCallbacks();
    void OnAdDisplayed(const sdk::AdInfo& info);
    void OnAdRewardReceived(const sdk::AdInfo& info);
    void OnAdFailed(const sdk::AdError& error, const sdk::AdInfo* info);
    void CheckDailyQuestEvent();
    double SecondsSinceAdLoad() const;
    std::string RewardId(const RewardItem& reward) const;
    /// Runs fn now on the main thread, else posts it to the frame loop.
    void OnFrameLoop(std::function<void()> fn);

    std::shared_ptr<EventAnalyticsSettings> _settings;
    bool _enable = false;
    int _sessionRouletteTime = 0;
    std::optional<AdsProperty> _adsProperty;
    std::string _currentSessionId;
    std::thread::id _mainThread;
    /// Expires with the manager: callbacks that outlive it do nothing.
    eng::LifetimeToken _life;
};
