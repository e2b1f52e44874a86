#pragma once
/// Start-up settings of the game-metrics SDK: builds its object from a template, then starts it.
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Json.h"
#include "services/platform/IPlatformInitializer.h"
#include "services/platform/PlatformStartupSO.h"

/// Read from "Platform/PlatformGameMetrics" (no fields); the SDK's object template is
/// "Platform/GameMetricsSdk", built as "[Platform] GameMetrics". Initialized reports the SDK's own flag,
/// true as soon as its start call has run. Destroying the asset cancels a running start. Main thread.
class PlatformGameMetricsSO final : public PlatformStartupSO<PlatformGameMetricsSO>,
                                    public IPlatformInitializer {
public:
    static constexpr const char* TYPE_NAME = "PlatformGameMetricsSO";
    static constexpr const char* PATH = "Platform/PlatformGameMetrics";
    static constexpr const char* TEMPLATE_PATH = "Platform/GameMetricsSdk";
    static constexpr const char* SDK_NAME = "GameMetrics";

    bool Initialized() const override;
    /// Started before: nothing (the callback is not called). Otherwise keeps the callback (replacing an
    /// earlier one) and starts the routine unless one runs.
    void Initialize(std::function<void()> onInitializeComplete = {}) override;

    static std::shared_ptr<PlatformGameMetricsSO> Create();
    /// Loads the shipped asset and registers it; null when missing.
    static std::shared_ptr<PlatformGameMetricsSO> LoadShipped();
    static void RegisterType();

private:
    friend class PlatformStartupSO<PlatformGameMetricsSO>;

    /// Builds the SDK's object and starts it a frame later; false when the object or its component is
    /// missing.
    static eng::Task<bool> LaunchSdk(std::weak_ptr<PlatformGameMetricsSO> weak);
    static bool SdkStarted();
};
