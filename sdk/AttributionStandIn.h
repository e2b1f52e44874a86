#pragma once
/// The attribution stand-in: records every call to "analytics/attribution.jsonl"; starts on a later frame.
#include "sdk/Attribution.h"
#include "sdk/CallRecorder.h"
#include "sdk/Delivery.h"
#include "sdk/Script.h"

#include <cstdint>

namespace sdk {

/// Keeps no copy of the key or secret, only whether they were given; the custom user id (the device's
/// distinct id) is held for the SDK but never recorded or logged. Main thread only.
class AttributionStandIn final : public IAttribution {
public:
    struct StartOutcome {
        enum class Kind : uint8_t { Started, Never };
        Kind kind = Kind::Started;
        Delay delay;
    };

    static constexpr const char* FILE_NAME = "attribution.jsonl";

    explicit AttributionStandIn(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());

    void Start(const AttributionSettings& settings) override;
    bool IsInitialized() const override { return _initialized; }
    void SetCustomUserId(const std::string& userId) override;
    void TrackCustomEvent(const std::string& name) override;
    void TrackInAppPurchase(const Product& product, const Properties& attributes,
                            bool restored = false) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;

    OutcomeQueue<StartOutcome>& StartScript() { return _startScript; }
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    const CallRecorder& Recorder() const { return _recorder; }
    const std::string& CustomUserId() const { return _userId; }
    bool HasApiKey() const { return _hasKey; }
    bool HasApiSecret() const { return _hasSecret; }

private:
    Delivery _delivery;
    CallRecorder _recorder{"[Attribution]", FILE_NAME};
    ThrowSwitch _throw;
    OutcomeQueue<StartOutcome> _startScript;
    bool _initialized = false;
    bool _hasKey = false;
    bool _hasSecret = false;
    std::string _userId;
};

} // namespace sdk
