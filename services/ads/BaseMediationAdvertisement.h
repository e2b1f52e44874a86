#pragma once
/// Shared work of the full-screen mediation channels: checked loads, retries and one outcome per show.
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "sdk/AdMediation.h"
#include "services/ads/AdvertisementType.h"
#include "services/ads/IMediationChannel.h"
#include "services/ads/MonetizationSettingSO.h"

/// Owned through a shared pointer: SDK handlers and pending checks hold it weakly. Main thread.
class BaseMediationAdvertisement : public IMediationChannel,
                                   public std::enable_shared_from_this<BaseMediationAdvertisement> {
public:
    /// Real seconds a show may take to open before it counts as failed.
    static constexpr double DISPLAY_TIMEOUT_SECONDS = 10;

    ~BaseMediationAdvertisement() override;

    /// Subscribes loaded, load failed, displayed, hidden, display failed and revenue paid of the format.
    void RegisterEvents() override;
    /// Stops a pending check or retry, then removes the subscriptions.
    void UnregisterEvents() override;
    bool IsLoad(const std::string& unitId) override;
    /// Ignored while a load is with the SDK. Otherwise a fresh load (attempt counter 0): after a reachability
    /// check when the monetization settings ask for it.
    void Load(const std::string& unitId) final;
    void Show(const std::string& unitId, std::function<void()> successAction,
              std::function<void()> failureAction) override;

    bool IsLoading() const { return _isLoading; }
    int LoadAttempts() const { return _loadAttempts; }
    /// The last reachability check failed.
    bool IsNetworkOnce() const { return _isNetworkOnce; }

protected:
    BaseMediationAdvertisement(std::shared_ptr<MonetizationSettingSO> setting, sdk::AdFormat format,
                               AdvertisementType adType);

    virtual void LoadAd(const std::string& unitId);
    virtual void OnLoaded(const std::string& unitId, const sdk::AdInfo& adInfo);
    virtual void OnFailed(const std::string& unitId, const sdk::AdError& errorInfo);
    /// The SDK hid the ad.
    virtual void OnShowSuccess(const std::string& unitId, const sdk::AdInfo& adInfo) = 0;
    virtual void OnShowFailed(const std::string& unitId, const sdk::AdError& errorInfo,
                              const sdk::AdInfo& adInfo);
    virtual void OnAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& adInfo);

    /// Runs the stored success or failure action of the current show once; later outcomes find none.
    void RunSuccess();
    void RunFailure();
    sdk::FullScreenAdEvents& Events();
    /// Handler bodies run only while the channel is alive.
    template <class F> auto Guarded(F body) {
        return [weak = weak_from_this(), body](auto&&... args) {
            if (auto self = weak.lock()) body(*self, args...);
        };
    }

    sdk::AdFormat _format;
    AdvertisementType _adType;

private:
    void HandleAdFailure(const std::string& unitId);
    void SafeCancelAndDispose();
    void StopDisplayWatch();
    bool UsesNetworkValidation() const;
    static eng::Task<> LoadWithNetworkValidation(std::weak_ptr<BaseMediationAdvertisement> weak,
                                                 std::string unitId, eng::CancellationToken cancellation);
    static eng::Task<> RetryLoadAfterDelay(std::weak_ptr<BaseMediationAdvertisement> weak, std::string unitId,
                                           double delay, eng::CancellationToken cancellation);
    static eng::Task<> WatchDisplay(std::weak_ptr<BaseMediationAdvertisement> weak, int show,
                                    eng::CancellationToken cancellation);

    std::shared_ptr<MonetizationSettingSO> _setting;
    std::unique_ptr<eng::CancellationSource> _cts;
    bool _isLoading = false;
    int _loadAttempts = 0;
    bool _isNetworkOnce = false;
    bool _isDisposed = false;
    std::function<void()> _successCallback;
    std::function<void()> _failureCallback;
    std::unique_ptr<eng::CancellationSource> _displayWatch;
    int _showSerial = 0;
};
