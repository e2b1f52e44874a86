#pragma once
/// The ad-mediation stand-in: real-looking start, loads and shows on the frame loop, scriptable by tests.
#include "engine/base/LifetimeToken.h"
#include "sdk/AdMediation.h"
#include "sdk/AdPresenter.h"
#include "sdk/BannerStrip.h"
#include "sdk/CallRecorder.h"
#include "sdk/Delivery.h"
#include "sdk/Script.h"

#include <cstdint>
#include <map>
#include <memory>

namespace sdk {

/// What showing a full-screen ad does to the engine, as a phone does when the ad takes the screen.
enum class AdLifecycle : uint8_t {
    None,
    /// Focus lost on display, regained on hide.
    FocusLost,
    /// Focus lost and pause on display; resume and focus on hide.
    FocusLostAndPause,
};

/// Every callback comes through the main-thread queue on a later frame. Loads succeed after a frame unless
/// the network check says offline (then they fail) or a script says otherwise. A show of a ready unit goes to
/// the presenter (the scripted one unless the desktop app sets the overlay): watched pays the reward
/// (rewarded units) and then hides, skipped hides without reward. Main thread only.
class AdMediationStandIn final : public IAdMediation {
public:
    /// Error codes of the stand-in's failures.
    static constexpr int NO_FILL_CODE = 1;
    static constexpr int OFFLINE_CODE = 2;
    static constexpr int NOT_READY_CODE = 3;
    static constexpr int ALREADY_SHOWING_CODE = 4;
    static constexpr int DISPLAY_FAILED_CODE = 5;
    static constexpr const char* NETWORK_NAME = "StandIn";

    struct StartOutcome {
        enum class Kind : uint8_t { Started, Never };
        Kind kind = Kind::Started;
        Delay delay;
    };
    struct ConsentOutcome {
        enum class Kind : uint8_t { Completed, Failed, Never };
        Kind kind = Kind::Completed;
        Delay delay;
        AdError error{-1, "consent flow failed"};
    };
    struct LoadOutcome {
        enum class Kind : uint8_t { Loaded, Failed, Never };
        Kind kind = Kind::Loaded;
        Delay delay;
        /// 2 delivers the answer twice (a duplicate).
        int deliveries = 1;
        AdError error{NO_FILL_CODE, "No fill"};
    };
    struct ShowOutcome {
        enum class Kind : uint8_t {
            /// Ask the presenter.
            Presenter,
            /// As if watched to the end: reward (rewarded units), then hidden.
            Rewarded,
            HiddenWithoutReward,
            DisplayFailed,
            /// The show call throws ScriptedFailure.
            Throw,
            /// The ad is used up and nothing more happens.
            Never,
        };
        Kind kind = Kind::Presenter;
        /// Until displayed (or display failed).
        Delay delay;
        /// 2 delivers the closing events (or the display failure) twice.
        int deliveries = 1;
        AdError error{DISPLAY_FAILED_CODE, "Display failed"};
    };

    explicit AdMediationStandIn(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());
    ~AdMediationStandIn() override;

    void Initialize(const MediationStartOptions& options) override;
    bool IsInitialized() const override { return _initialized; }
    eng::Event<const MediationConfiguration&>& Initialized() override { return _initializedEvent; }
    MediationConfiguration Configuration() const override;
    void ShowConsentFlow(std::function<void(const std::optional<AdError>&)> done) override;

    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) const override;
    void SetMuted(bool muted) override;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement = {},
              const std::string& customData = {}) override;
    FullScreenAdEvents& Events(AdFormat format) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, eng::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    eng::Event<const std::string&, const AdInfo&>& BannerRevenuePaid() override { return _bannerRevenue; }

    // Desktop set-up.
    /// Who puts the ad on screen; null goes back to the scripted presenter.
    void SetPresenter(std::shared_ptr<IAdPresenter> presenter);
    ScriptedAdPresenter& ScriptedPresenter() { return *_scriptedPresenter; }
    /// Asked at each load; false fails it as offline. Online when not set.
    void SetNetworkCheck(std::function<bool()> isOnline) { _isOnline = std::move(isOnline); }
    void SetLifecycle(AdLifecycle lifecycle) { _lifecycle = lifecycle; }
    /// What the start reports (empty country and unknown geography unless set).
    void SetConfiguration(MediationConfiguration configuration) { _configuration = std::move(configuration); }
    /// Revenue of each impression in US dollars (0 unless set).
    void SetImpressionRevenue(double usd) { _revenue = usd; }
    void SetReward(AdReward reward) { _reward = std::move(reward); }

    // Test scripts.
    OutcomeQueue<StartOutcome>& StartScript() { return _startScript; }
    OutcomeQueue<ConsentOutcome>& ConsentScript() { return _consentScript; }
    OutcomeQueue<LoadOutcome>& LoadScript() { return _loadScript; }
    OutcomeQueue<ShowOutcome>& ShowScript() { return _showScript; }
    /// The next call of the service interface throws ScriptedFailure.
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    /// Raises revenue paid for a unit on the next frame.
    void EmitRevenue(AdFormat format, const std::string& adUnitId, double usd);
    void EmitBannerRevenue(const std::string& adUnitId, double usd);

    // State for tests.
    const CallRecorder& Recorder() const { return _recorder; }
    bool IsMuted() const { return _muted; }
    /// A full-screen ad is between displayed and hidden.
    bool IsShowing() const { return _showing; }
    bool IsBannerVisible(const std::string& adUnitId) const;
    /// The placeholder strip drawn while a banner is shown.
    const BannerStrip& Strip() const { return _strip; }
    std::optional<eng::Color> BannerColor(const std::string& adUnitId) const;
    int PendingCallbacks() const { return _delivery.Pending(); }

private:
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        eng::Color color;
        bool visible = false;
    };

    AdInfo InfoFor(AdFormat format, const std::string& adUnitId, const std::string& placement) const;
    void Display(AdFormat format, const std::string& adUnitId, const AdInfo& info, ShowOutcome outcome,
                 int serial);
    void Close(AdFormat format, const std::string& adUnitId, const AdInfo& info, bool watched, int deliveries,
               int serial);
    void BeginLifecycle();
    void EndLifecycle();

    Delivery _delivery;
    CallRecorder _recorder{"[AdMediation]"};
    mutable ThrowSwitch _throw;
    OutcomeQueue<StartOutcome> _startScript;
    OutcomeQueue<ConsentOutcome> _consentScript;
    OutcomeQueue<LoadOutcome> _loadScript;
    OutcomeQueue<ShowOutcome> _showScript;

    std::shared_ptr<ScriptedAdPresenter> _scriptedPresenter;
    std::shared_ptr<IAdPresenter> _presenter;
    eng::LifetimeToken _life;
    std::function<bool()> _isOnline;
    AdLifecycle _lifecycle = AdLifecycle::FocusLostAndPause;
    MediationConfiguration _configuration;
    double _revenue = 0;
    AdReward _reward{"Reward", 1};

    bool _initialized = false;
    bool _muted = false;
    bool _showing = false;
    bool _lifecycleApplied = false;
    int _showSerial = 0;
    std::map<std::pair<AdFormat, std::string>, bool> _ready;
    /// Shows the strip for a visible banner, else hides it.
    void UpdateStrip();

    std::map<std::string, Banner> _banners;
    BannerStrip _strip;
    eng::Event<const MediationConfiguration&> _initializedEvent;
    FullScreenAdEvents _rewarded;
    FullScreenAdEvents _interstitial;
    eng::Event<const std::string&, const AdInfo&> _bannerRevenue;
};

} // namespace sdk
