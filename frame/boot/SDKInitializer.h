#pragma once
/// The first start-up step: starts the four outside SDKs one after the other, each with up to three waits of
/// just over 5 s, and stores the device's advertising id. An SDK that does not start only costs time and a
/// warning; the step always succeeds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "frame/boot/ProjectWorkflowSO.h"

/// One outside SDK as the step starts it.
struct StartupSdk {
    std::string name;
    /// Starts the SDK (returns at once).
    std::function<void()> initialize;
    /// The SDK reports itself started.
    std::function<bool()> isReady;
};

/// Main thread only; the advertising-id lookup runs on a worker and comes back on the frame loop.
class SDKInitializer : public ProjectWorkflowSO {
public:
    static constexpr const char* TYPE_NAME = "SDKInitializer";
    static constexpr uint8_t ORDER = 0;
    /// The wait for one SDK is retried until the retry counter exceeds this: three waits.
    static constexpr int MAX_RETRY_COUNT = 2;
    /// Game seconds per wait.
    static constexpr double RETRRY_TIMEOUT = 5.0;
    /// Key-value store entry of the advertising id ("" when the lookup found none).
    static constexpr const char* KEY_AD_ID = "ad_id";
    /// Real seconds the advertising-id lookup may take; a platform that never answers gives "".
    static constexpr double GAID_TIMEOUT = 5.0;

    std::string_view ClassName() const override { return TYPE_NAME; }
    std::optional<WorkflowAttribute> Workflow() const override { return WorkflowAttribute{ORDER}; }

    /// Ad mediation, the advertising id, app metrics, attribution, game metrics; one loading step per SDK.
    eng::Task<bool> FlowAsync() override;

    /// Calls initAction once unless the SDK is ready already, then waits up to three times for isReady;
    /// true as soon as it holds.
    static eng::Task<bool> WaitUntilWithRetry(std::function<void()> initAction, std::function<bool()> isReady,
                                              std::string sdkName);
    /// The device's advertising id; "" when there is none, the lookup failed or it gave no answer within
    /// GAID_TIMEOUT. The id is never logged.
    static eng::Task<std::string> GetAndroidGAID();

    /// The SDKs through their start-up facades, in start order: mediation, app metrics, attribution, game
    /// metrics.
    static std::vector<StartupSdk> DefaultSdks();
    /// Replaces the four SDKs (tests).
    void SetSdks(std::vector<StartupSdk> sdks) { _sdks = std::move(sdks); }

private:
    std::optional<std::vector<StartupSdk>> _sdks;
};
