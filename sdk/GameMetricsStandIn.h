#pragma once
/// The game-metrics stand-in: records every call to "analytics/game_metrics.jsonl".
#include "sdk/CallRecorder.h"
#include "sdk/GameMetrics.h"
#include "sdk/Script.h"

#include <cstdint>

namespace sdk {

/// Events before the start (or after a start scripted to fail) are dropped with a warning, as the service
/// does. Main thread only.
class GameMetricsStandIn final : public IGameMetrics {
public:
    static constexpr const char* FILE_NAME = "game_metrics.jsonl";

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    void DesignEvent(const std::string& eventId) override;
    void BusinessEvent(const std::string& currency, int64_t amount, const std::string& itemType,
                       const std::string& itemId, const std::string& cartType, const Properties& fields,
                       bool mergeFields) override;
    void AdShown(int adTypeCode, const std::string& sdkName, const std::string& placement,
                 const Properties& fields, bool mergeFields) override;

    /// The next start call leaves the service not started.
    void FailNextStart() { _failNextStart = true; }
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    const CallRecorder& Recorder() const { return _recorder; }

private:
    bool Started(const std::string& what) const;

    CallRecorder _recorder{"[GameMetrics]", FILE_NAME};
    ThrowSwitch _throw;
    bool _initialized = false;
    bool _failNextStart = false;
};

} // namespace sdk
