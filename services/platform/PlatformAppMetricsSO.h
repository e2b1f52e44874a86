#pragma once
/// Start-up settings of the app-analytics SDK with crash reports: dependency check, then collection switches.
#include <functional>
#include <memory>
#include <optional>

#include "engine/base/Json.h"
#include "engine/base/Result.h"
#include "sdk/AppAnalytics.h"
#include "services/platform/IPlatformInitializer.h"
#include "services/platform/PlatformSingletonSO.h"

/// Read from "Platform/PlatformAppMetrics" ({"useCrashReports", "useAnalytics"}, both true by default).
/// Main thread.
class PlatformAppMetricsSO final : public PlatformSingletonSO<PlatformAppMetricsSO>,
                                   public IPlatformInitializer {
public:
    static constexpr const char* TYPE_NAME = "PlatformAppMetricsSO";
    static constexpr const char* PATH = "Platform/PlatformAppMetrics";
    static constexpr const char* SDK_NAME = "AppMetrics";

    bool Initialized() const override { return _isInitialized; }
    /// Started before: nothing (the callback is not called). Otherwise keeps the callback (replacing an
    /// earlier one) and asks the SDK to check its dependencies; the start completes when they are available.
    void Initialize(std::function<void()> onInitializeComplete = {}) override;

    /// The SDK's app handle after a successful start.
    const std::optional<sdk::AnalyticsApp>& App() const { return _app; }
    bool UseCrashReports() const { return _useCrashReports; }
    bool UseAnalytics() const { return _useAnalytics; }

    static std::shared_ptr<PlatformAppMetricsSO> FromJson(const eng::Json& json);
    /// Loads the shipped asset and registers it; null when missing.
    static std::shared_ptr<PlatformAppMetricsSO> LoadShipped();
    static void RegisterType();

private:
    static void Read(PlatformAppMetricsSO& asset, const eng::Json& json);
    void OnDependencies(const eng::Result<sdk::DependencyStatus>& status);

    bool _useCrashReports = true;
    bool _useAnalytics = true;
    std::optional<sdk::AnalyticsApp> _app;
    std::function<void()> _onInitializeComplete;
};
