/*
 * Plays a scripted ad service on the frame loop: starts, consent flows, loads and shows are
 * recorded, take the next outcome from their script and, unless it is Never, are answered later
 * through _delivery. A full-screen ad goes from Load, which marks the unit ready, through Show,
 * which uses that up, to Display, which raises the opening events and may ask the presenter, and
 * then to Close, which raises the reward and hidden events. _showing and _showSerial keep it to
 * one ad at a time. Banners live apart from this in a map and share a single strip.
 */
#include "sdk/AdMediationStandIn.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace sdk {

const char* AdFormatLabel(AdFormat format) {
    return format == AdFormat::Rewarded ? "Rewarded" : "Interstitial";
}

namespace {

const char* RegionName(ConsentRegion g) {
    switch (g) {
    case ConsentRegion::Gdpr:
        return "gdpr";
    case ConsentRegion::Elsewhere:
        return "elsewhere";
    case ConsentRegion::Unknown:
        break;
    }
    return "unknown";
}

} // namespace

AdMediationStandIn::AdMediationStandIn(eng::MainThreadQueue& queue)
    : _delivery(queue), _scriptedPresenter(std::make_shared<ScriptedAdPresenter>(queue)),
      _presenter(_scriptedPresenter) {}

AdMediationStandIn::~AdMediationStandIn() {
    // An ad still on screen when this object goes would otherwise leave the engine unfocused and
    // perhaps paused.
    EndLifecycle();
}

void AdMediationStandIn::Initialize(const MediationStartOptions& options) {
    _throw.Check("Initialize");
    _recorder.SetVerbose(options.verboseLogging);
    Properties extra = NoProperties();
    for (const auto& [key, value] : options.extraParameters)
        extra[key] = value;
    _recorder.Record("initialize", {},
                     {{"test_device_count", options.testDeviceIds.size()},
                      {"extra_parameters", std::move(extra)},
                      {"verbose", options.verboseLogging}});
    StartOutcome start = _startScript.Take();
    if (start.kind == StartOutcome::Kind::Never) return;
    // The configuration is read when the callback runs, so a SetConfiguration made during the
    // delay still counts. _initialized is set before the event, so a listener that calls
    // Configuration gets the real values and not the empty default.
    _delivery.After(start.delay, [this] {
        _initialized = true;
        _recorder.Record("initialized", {},
                         {{"consent_region", RegionName(_configuration.consentRegion)},
                          {"country_code", _configuration.countryCode}});
        eng::Log::Info("[AdMediation] started");
        _initializedEvent.Raise(_configuration);
    });
}

MediationConfiguration AdMediationStandIn::Configuration() const {
    return _initialized ? _configuration : MediationConfiguration{};
}

void AdMediationStandIn::ShowConsentFlow(std::function<void(const std::optional<AdError>&)> done) {
    _throw.Check("ShowConsentFlow");
    _recorder.Record("consent_flow");
    ConsentOutcome outcome = _consentScript.Take();
    // The script step is spent even without a callback; then nothing is delivered and no
    // completion is recorded.
    if (outcome.kind == ConsentOutcome::Kind::Never || !done) return;
    std::optional<AdError> error;
    if (outcome.kind == ConsentOutcome::Kind::Failed) error = outcome.error;
    _delivery.After(outcome.delay, [this, done = std::move(done), error] {
        _recorder.Record("consent_flow_completed", {}, {{"failed", error.has_value()}});
        done(error);
    });
}

AdInfo AdMediationStandIn::InfoFor(AdFormat format, const std::string& adUnitId,
                                   const std::string& placement) const {
    return AdInfo{_revenue, NETWORK_NAME, adUnitId, placement, AdFormatLabel(format)};
}

void AdMediationStandIn::Load(AdFormat format, const std::string& adUnitId) {
    _throw.Check("Load");
    _recorder.Record("load", adUnitId, {{"format", AdFormatLabel(format)}});
    LoadOutcome outcome = _loadScript.Take();
    if (outcome.kind == LoadOutcome::Kind::Never) return;
    // Being offline overrides a scripted Loaded or Failed but not Never, which has already
    // returned. The step is spent either way, and its delay and delivery count still apply to the
    // failure.
    if (_isOnline && !_isOnline()) {
        outcome.kind = LoadOutcome::Kind::Failed;
        outcome.error = AdError{OFFLINE_CODE, "No network connection"};
    }
    AdInfo info = InfoFor(format, adUnitId, {});
    // A count of 0 or less still answers once; 2 queues the same answer twice, both with the same
    // delay.
    for (int i = 0; i < std::max(1, outcome.deliveries); ++i) {
        _delivery.After(outcome.delay, [this, format, adUnitId, info, outcome] {
            if (outcome.kind == LoadOutcome::Kind::Loaded) {
                _ready[{format, adUnitId}] = true;
                _recorder.Record("loaded", adUnitId, {{"format", AdFormatLabel(format)}});
                Events(format).loaded.Raise(adUnitId, info);
            } else {
                _recorder.Record("load_failed", adUnitId,
                                 {{"format", AdFormatLabel(format)}, {"code", outcome.error.code}});
                Events(format).loadFailed.Raise(adUnitId, outcome.error);
            }
        });
    }
}

bool AdMediationStandIn::IsReady(AdFormat format, const std::string& adUnitId) const {
    _throw.Check("IsReady");
    // A unit that never loaded has no entry and counts as not ready; find keeps the query from
    // adding one.
    auto it = _ready.find({format, adUnitId});
    return it != _ready.end() && it->second;
}

void AdMediationStandIn::SetMuted(bool muted) {
    _throw.Check("SetMuted");
    _muted = muted;
    _recorder.Record("set_muted", {}, {{"muted", muted}});
}

void AdMediationStandIn::Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
                              const std::string& customData) {
    _throw.Check("Show");
    _recorder.Record(
        "show", adUnitId,
        {{"format", AdFormatLabel(format)}, {"placement", placement}, {"custom_data", customData}});
    ShowOutcome outcome = _showScript.Take();
    // Throws before the unit is touched, so a ready ad stays ready and can be shown again.
    if (outcome.kind == ShowOutcome::Kind::Throw) throw ScriptedFailure("show failed (scripted)");
    AdInfo info = InfoFor(format, adUnitId, placement);

    auto slot = _ready.find({format, adUnitId});
    bool ready = slot != _ready.end() && slot->second;
    // Overrides whatever the script chose. A unit refused because another ad is showing keeps its
    // ready flag, and one that isn't loaded reports NOT_READY_CODE even while an ad is up.
    if (!ready || _showing) {
        outcome.kind = ShowOutcome::Kind::DisplayFailed;
        outcome.error = ready ? AdError{ALREADY_SHOWING_CODE, "Another ad is showing"}
                              : AdError{NOT_READY_CODE, "Ad not ready"};
    } else {
        // slot is valid here because ready was true. The load is spent whatever the outcome,
        // including Never and a scripted display failure, so the unit needs another Load.
        slot->second = false;
    }
    if (outcome.kind == ShowOutcome::Kind::Never) return;
    if (outcome.kind == ShowOutcome::Kind::DisplayFailed) {
        for (int i = 0; i < std::max(1, outcome.deliveries); ++i) {
            _delivery.After(outcome.delay, [this, format, adUnitId, info, error = outcome.error] {
                _recorder.Record("display_failed", adUnitId,
                                 {{"format", AdFormatLabel(format)}, {"code", error.code}});
                Events(format).displayFailed.Raise(adUnitId, error, info);
            });
        }
        return;
    }
    // Set at the call and not at display, so a second Show during the delay is refused.
    _showing = true;
    int serial = ++_showSerial;
    _delivery.After(outcome.delay, [this, format, adUnitId, info, outcome, serial] {
        Display(format, adUnitId, info, outcome, serial);
    });
}

void AdMediationStandIn::Display(AdFormat format, const std::string& adUnitId, const AdInfo& info,
                                 ShowOutcome outcome, int serial) {
    BeginLifecycle();
    _recorder.Record("displayed", adUnitId,
                     {{"format", AdFormatLabel(format)}, {"placement", info.placement}});
    Events(format).displayed.Raise(adUnitId, info);
    Events(format).revenuePaid.Raise(adUnitId, info);
    int deliveries = std::max(1, outcome.deliveries);
    switch (outcome.kind) {
    case ShowOutcome::Kind::Rewarded:
        Close(format, adUnitId, info, true, deliveries, serial);
        return;
    case ShowOutcome::Kind::HiddenWithoutReward:
        Close(format, adUnitId, info, false, deliveries, serial);
        return;
    default:
        break;
    }
    // Both callbacks hold copies of finish, so the flag is shared through a pointer: the first
    // answer wins and a later one is dropped.
    auto answered = std::make_shared<bool>(false);
    eng::LifetimeToken::Watch life = _life.GetWatch();
    auto finish = [this, life, answered, format, adUnitId, info, deliveries, serial](bool watched) {
        // The presenter can outlive this object, since others may share it, so life is checked
        // before anything is reached through this.
        if (!life || *answered) return;
        *answered = true;
        Close(format, adUnitId, info, watched, deliveries, serial);
    };
    try {
        _presenter->Show([finish] { finish(true); }, [finish] { finish(false); });
    } catch (const std::exception& e) {
        eng::Log::Exception("[AdMediation] presenter failed", e);
        // Treats a presenter that throws as a skip, so the ad still closes and _showing is
        // cleared. If it had answered before throwing, this call does nothing.
        finish(false);
    }
}

void AdMediationStandIn::Close(AdFormat format, const std::string& adUnitId, const AdInfo& info, bool watched,
                               int deliveries, int serial) {
    // The closing events wait for the queue even when the presenter answers at once, so they don't
    // run inside Display.
    _delivery.Next([this, format, adUnitId, info, watched, deliveries, serial] {
        for (int i = 0; i < deliveries; ++i) {
            if (watched && format == AdFormat::Rewarded) {
                _recorder.Record("reward_received", adUnitId,
                                 {{"label", _reward.label}, {"amount", _reward.amount}});
                Events(format).rewardReceived.Raise(adUnitId, _reward, info);
            }
            // Cleared before hidden is raised, so a listener can show the next ad from there. That
            // ad sets _showing again, and the i == 0 test keeps a duplicate pass from clearing it;
            // serial limits the reset to the latest show.
            if (i == 0 && serial == _showSerial) {
                _showing = false;
                EndLifecycle();
            }
            _recorder.Record("hidden", adUnitId, {{"format", AdFormatLabel(format)}, {"watched", watched}});
            Events(format).hidden.Raise(adUnitId, info);
        }
    });
}

void AdMediationStandIn::BeginLifecycle() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine || _lifecycle == AdLifecycle::None || _lifecycleApplied) return;
    // Remembered apart from _lifecycle, so EndLifecycle still gives focus back if SetLifecycle is
    // called while the ad is up.
    _lifecycleApplied = true;
    engine->SetFocus(false);
    if (_lifecycle == AdLifecycle::FocusLostAndPause) engine->SetPaused(true);
}

void AdMediationStandIn::EndLifecycle() {
    if (!_lifecycleApplied) return;
    _lifecycleApplied = false;
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return;
    engine->SetPaused(false);
    engine->SetFocus(true);
}

FullScreenAdEvents& AdMediationStandIn::Events(AdFormat format) {
    return format == AdFormat::Rewarded ? _rewarded : _interstitial;
}

void AdMediationStandIn::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    _throw.Check("CreateBanner");
    _recorder.Record("create_banner", adUnitId,
                     {{"position", position == BannerPosition::TopCenter ? "top_center" : "bottom_center"}});
    // Creating a unit again changes its position and keeps its colour and visibility; a new one
    // starts hidden.
    _banners[adUnitId].position = position;
}

void AdMediationStandIn::SetBannerBackgroundColor(const std::string& adUnitId, eng::Color color) {
    _throw.Check("SetBannerBackgroundColor");
    _recorder.Record("set_banner_color", adUnitId,
                     {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}});
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.color = color;
    UpdateStrip();
}

void AdMediationStandIn::ShowBanner(const std::string& adUnitId) {
    _throw.Check("ShowBanner");
    _recorder.Record("show_banner", adUnitId);
    auto it = _banners.find(adUnitId);
    // A banner already visible returns here, so repeated shows pay no extra impression; hiding and
    // showing it again pays a second.
    if (it == _banners.end() || it->second.visible) return;
    it->second.visible = true;
    UpdateStrip();
    EmitBannerRevenue(adUnitId, _revenue);
}

void AdMediationStandIn::HideBanner(const std::string& adUnitId) {
    _throw.Check("HideBanner");
    _recorder.Record("hide_banner", adUnitId);
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.visible = false;
    UpdateStrip();
}

void AdMediationStandIn::DestroyBanner(const std::string& adUnitId) {
    _throw.Check("DestroyBanner");
    _recorder.Record("destroy_banner", adUnitId);
    _banners.erase(adUnitId);
    UpdateStrip();
}

void AdMediationStandIn::UpdateStrip() {
    // One strip serves all banners, and the map is sorted by unit id: with "a" and "b" both
    // visible "a" is drawn, and hiding "a" hands the strip to "b".
    for (const auto& [id, banner] : _banners)
        if (banner.visible) {
            _strip.Show(banner.position, banner.color);
            return;
        }
    _strip.Hide();
}

void AdMediationStandIn::SetPresenter(std::shared_ptr<IAdPresenter> presenter) {
    // Display reads _presenter, so a change made during a show's delay applies to that show, while
    // an ad already on screen stays with the presenter it was given.
    _presenter = presenter ? std::move(presenter) : _scriptedPresenter;
}

void AdMediationStandIn::EmitRevenue(AdFormat format, const std::string& adUnitId, double usd) {
    AdInfo info = InfoFor(format, adUnitId, {});
    info.revenue = usd;
    _delivery.Next([this, format, adUnitId, info] { Events(format).revenuePaid.Raise(adUnitId, info); });
}

void AdMediationStandIn::EmitBannerRevenue(const std::string& adUnitId, double usd) {
    AdInfo info{usd, NETWORK_NAME, adUnitId, {}, BANNER_FORMAT_LABEL};
    _delivery.Next([this, adUnitId, info] {
        // Checked on delivery: a banner destroyed before then earns nothing, while one merely
        // hidden still does.
        if (_banners.count(adUnitId)) _bannerRevenue.Raise(adUnitId, info);
    });
}

bool AdMediationStandIn::IsBannerVisible(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    return it != _banners.end() && it->second.visible;
}

std::optional<eng::Color> AdMediationStandIn::BannerColor(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return std::nullopt;
    return it->second.color;
}

} // namespace sdk
