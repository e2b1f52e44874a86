/*
 * Runs the ad channels for the facade: it waits for the SDK, loads ads, shows them and turns each
 * outcome into facade calls. A show first marks app-open ads unavailable, then hands the channel
 * two handlers, and whichever runs makes them available again, answers the waiting callback and
 * requests the next ad. Event registration follows the same cycle: a request registers a channel's
 * events once, an outcome unregisters them, and the following request registers them anew. The two
 * registration flags keep these steps paired.
 */
#include "services/ads/MediationProvider.h"

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "services/ads/ADS.h"
#include "services/ads/ADSCallback.h"
#include "services/platform/PlatformMediation.h"

MediationProvider::~MediationProvider() = default;

// The provider must already be owned by a shared_ptr, as shared_from_this needs an owner. Handlers
// keep this weak pointer so that a pending show does not keep the provider alive.
std::weak_ptr<MediationProvider> MediationProvider::Weak() {
    return std::static_pointer_cast<MediationProvider>(shared_from_this());
}

eng::Task<bool> MediationProvider::InitializeProviderAsync() {
    double start = eng::Time::TimeSinceStart();
    double timeout =
        AdsSetting() ? AdsSetting()->InitializeTimeOut() : AdsSettingSO::DEFAULT_INITIALIZE_TIMEOUT;
    while (true) {
        // Checked before the timeout, so an SDK that has already started gives true at once, even
        // with a timeout of 0.
        if (PlatformMediation::Initialized()) {
            _reward = std::make_shared<MediationReward>(MonetizationSetting());
            RequestRewardedVideo();
            co_return true;
        }
        // The comparison is strict: with a start at 2 s and a timeout of 10 s, the wait ends on
        // the first frame later than 12 s.
        if (eng::Time::TimeSinceStart() - start > timeout) {
            eng::Log::WarningF(
                "[MediationProvider] The ad SDK did not start within {} s; no ads this session.", timeout);
            co_return false;
        }
        co_await eng::NextFrame();
    }
}

// Without ads settings the id is an empty string; the other two id getters follow the same rule.
std::string MediationProvider::GetBannerUnitId() const {
    return AdsSetting() ? AdsSetting()->GetMediationDefine().BannerID() : std::string();
}

std::string MediationProvider::GetInterstitialUnitId() const {
    return AdsSetting() ? AdsSetting()->GetMediationDefine().InterstitialID() : std::string();
}

std::string MediationProvider::GetRewardedVideoUnitId() const {
    return AdsSetting() ? AdsSetting()->GetMediationDefine().RewardID() : std::string();
}

void MediationProvider::RequestBanner() {
    if (_banner) _banner->Load(GetBannerUnitId());
}

void MediationProvider::ShowBanner() {
    if (_banner) _banner->Show(GetBannerUnitId());
}

void MediationProvider::HideBanner() {
    if (_banner) _banner->Hide(GetBannerUnitId());
}

// The wrapper is released last because the two calls before it still need it. Afterwards banner
// calls find null and do nothing, so a repeated destroy is harmless.
void MediationProvider::DestroyBanner() {
    if (!_banner) return;
    _banner->UnregisterEvents();
    _banner->Destroy(GetBannerUnitId());
    _banner.reset();
}

void MediationProvider::RequestInterstitial() {
    if (_interstitial) {
        // Requests repeat, so the flag stops a second registration from making the handlers run
        // twice for one event.
        if (!_isInterstitialEventRegistered) {
            _interstitial->RegisterEvents();
            _isInterstitialEventRegistered = true;
        }
        _interstitial->Load(GetInterstitialUnitId());
    }
    ADSCallback::RaiseAdLoaded(ProviderType(), AdvertisementType::Interstitial);
}

// The argument is left unnamed because the result goes out through
// ADS::ExecuteInterstitialCallback, not from here.
void MediationProvider::ShowInterstitial(AdvertisementCallback) {
    ADS::SetAppOpenAvailable(false);
    if (!_interstitial) {
        OnFailureInterstitial();
        return;
    }
    auto weak = Weak();
    _interstitial->Show(
        GetInterstitialUnitId(),
        [weak] {
            if (auto self = weak.lock()) self->OnSuccessInterstitial();
        },
        [weak] {
            if (auto self = weak.lock()) self->OnFailureInterstitial();
        });
}

bool MediationProvider::IsInterstitialLoaded() {
    return _interstitial && _interstitial->IsLoad(GetInterstitialUnitId());
}

void MediationProvider::RequestRewardedVideo() {
    if (!_reward) return;
    if (!_isRewardEventRegistered) {
        _reward->RegisterEvents();
        _isRewardEventRegistered = true;
    }
    _reward->Load(GetRewardedVideoUnitId());
}

void MediationProvider::ShowRewardedVideo(AdvertisementCallback) {
    // Set before the channel is checked; the failure path below sets it back to true, so the early
    // return leaves app-open ads available.
    ADS::SetAppOpenAvailable(false);
    if (!_reward) {
        eng::Log::Info("[MediationProvider] The rewarded ad is not ready yet.");
        OnFailureRewardedVideo();
        return;
    }
    auto weak = Weak();
    _reward->Show(
        GetRewardedVideoUnitId(),
        [weak] {
            if (auto self = weak.lock()) self->OnSuccessRewardedVideo();
        },
        [weak] {
            if (auto self = weak.lock()) self->OnFailureRewardedVideo();
        });
}

bool MediationProvider::IsRewardedVideoLoaded() {
    return _reward && _reward->IsLoad(GetRewardedVideoUnitId());
}

// Clearing the flag is what lets the next RequestInterstitial register the events again.
void MediationProvider::UnregisterInterstitial() {
    if (!_isInterstitialEventRegistered) return;
    if (_interstitial) _interstitial->UnregisterEvents();
    _isInterstitialEventRegistered = false;
}

void MediationProvider::UnregisterReward() {
    if (!_isRewardEventRegistered) return;
    if (_reward) _reward->UnregisterEvents();
    _isRewardEventRegistered = false;
}

void MediationProvider::OnSuccessInterstitial() {
    auto weak = Weak();
    // The weak pointer is locked again when the queued call runs, as the provider may be gone by
    // then. In that case nothing in the block happens, including the callback.
    ADS::CallEventInMainThread([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->UnregisterInterstitial();
        ADS::SetAppOpenAvailable(true);
        ADSCallback::RaiseAdDisplayed(self->ProviderType(), AdvertisementType::Interstitial);
        ADS::ExecuteInterstitialCallback(true);
        self->RequestInterstitial();
    });
}

void MediationProvider::OnFailureInterstitial() {
    UnregisterInterstitial();
    ADS::SetAppOpenAvailable(true);
    ADS::ExecuteInterstitialCallback(false);
    // RequestInterstitial raises the loaded event even when there is no channel, so this check
    // keeps a failed show without one from being followed by it.
    if (_interstitial) RequestInterstitial();
}

void MediationProvider::OnSuccessRewardedVideo() {
    auto weak = Weak();
    ADS::CallEventInMainThread([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Must come before the request at the end: while the flag is still set, that request would
        // skip registration and this call would then have removed the handlers.
        self->UnregisterReward();
        ADS::SetAppOpenAvailable(true);
        ADSCallback::RaiseAdDisplayed(self->ProviderType(), AdvertisementType::Rewarded);
        ADS::ExecuteRewardVideoCallback(true);
        self->RequestRewardedVideo();
    });
}

void MediationProvider::OnFailureRewardedVideo() {
    UnregisterReward();
    ADS::SetAppOpenAvailable(true);
    ADS::ExecuteRewardVideoCallback(false);
    // Needs no check here, since RequestRewardedVideo returns at once when the channel is null.
    RequestRewardedVideo();
}
