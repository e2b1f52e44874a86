#pragma once
/// The ad-mediation service as the game calls it: start, consent, rewarded and interstitial units, banners.
#include "engine/base/Math.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

/// Full-screen ad formats.
enum class AdFormat : uint8_t { Rewarded, Interstitial };

/// Where the service places the player for consent rules.
enum class ConsentRegion : uint8_t { Unknown, Gdpr, Elsewhere };

/// What the finished start reports.
struct MediationConfiguration {
    ConsentRegion consentRegion = ConsentRegion::Unknown;
    /// ISO 3166 alpha-2 country of the player as the service sees it; empty when it does not know.
    std::string countryCode;
};

/// One ad impression (or loaded ad) as the events report it.
struct AdInfo {
    /// US dollars.
    double revenue = 0;
    std::string networkName;
    std::string adUnitId;
    std::string placement;
    /// "Rewarded", "Interstitial" or "Banner".
    std::string adFormat;
};

struct AdError {
    int code = 0;
    std::string message;
};

/// The reward a rewarded unit is set up with on the service's side.
struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition : uint8_t { TopCenter, BottomCenter };

struct MediationStartOptions {
    /// Advertising ids of devices that get test ads (from uncommitted settings; never logged).
    std::vector<std::string> testDeviceIds;
    /// Extra service parameters, such as {"disable_all_logs", "true"}.
    std::vector<std::pair<std::string, std::string>> extraParameters;
    bool verboseLogging = false;
};

/// Events of one full-screen format, raised on the main thread, always on a frame after the call that caused
/// them. Each load gets exactly one loaded or load-failed; a show gets displayed, revenue paid, (rewarded,
/// when earned) reward received, then hidden; or display failed, also when the unit was not ready.
struct FullScreenAdEvents {
    eng::Event<const std::string&, const AdInfo&> loaded;
    eng::Event<const std::string&, const AdError&> loadFailed;
    eng::Event<const std::string&, const AdInfo&> displayed;
    eng::Event<const std::string&, const AdInfo&> hidden;
    eng::Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    eng::Event<const std::string&, const AdInfo&> revenuePaid;
    /// Rewarded units only; strictly before that show's hidden.
    eng::Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    /// Starts the service; Initialized() follows on a later frame and IsInitialized turns true with it.
    virtual void Initialize(const MediationStartOptions& options) = 0;
    virtual bool IsInitialized() const = 0;
    virtual eng::Event<const MediationConfiguration&>& Initialized() = 0;
    /// The configuration of the finished start; empty before.
    virtual MediationConfiguration Configuration() const = 0;
    /// Shows the consent flow to a returning player; `done` follows later with the error, if any.
    virtual void ShowConsentFlow(std::function<void(const std::optional<AdError>&)> done) = 0;

    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement = {},
                      const std::string& customData = {}) = 0;
    virtual FullScreenAdEvents& Events(AdFormat format) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, eng::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual eng::Event<const std::string&, const AdInfo&>& BannerRevenuePaid() = 0;
};

/// The ad-format label of AdInfo.
const char* AdFormatLabel(AdFormat format);
inline constexpr const char* BANNER_FORMAT_LABEL = "Banner";

} // namespace sdk
