/*
 * Starts app analytics in two stages. Initialize stores the callback and requests a dependency
 * check; OnDependencies then applies the collection switches, marks the asset as started and runs
 * the callback. A failed check, an unavailable dependency or an exception ends the attempt with
 * the asset still not started, so Initialize can be called again.
 */
#include "services/platform/PlatformAppMetricsSO.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "sdk/Sdk.h"

void PlatformAppMetricsSO::Initialize(std::function<void()> onInitializeComplete) {
    if (_isInitialized) return;
    _onInitializeComplete = std::move(onInitializeComplete);
    // The check may answer after the asset is gone. A weak pointer doesn't keep the asset alive,
    // and the late answer is then ignored.
    std::weak_ptr<PlatformAppMetricsSO> weak =
        std::static_pointer_cast<PlatformAppMetricsSO>(weak_from_this().lock());
    try {
        sdk::Sdk::AppAnalytics().CheckDependencies([weak](const eng::Result<sdk::DependencyStatus>& status) {
            if (auto self = weak.lock()) self->OnDependencies(status);
        });
    } catch (const std::exception& e) {
        eng::Log::ErrorF("{} 초기화 중 오류 발생: {}", SDK_NAME, e.what());
    }
}

void PlatformAppMetricsSO::OnDependencies(const eng::Result<sdk::DependencyStatus>& status) {
    if (!status) return;
    if (status.Value() != sdk::DependencyStatus::Available) {
        eng::Log::ErrorF("Could not resolve all {} dependencies: {}", SDK_NAME,
                         sdk::DependencyStatusName(status.Value()));
        return;
    }
    try {
        sdk::IAppAnalytics& analytics = sdk::Sdk::AppAnalytics();
        if (const sdk::AnalyticsApp* app = analytics.App()) _app = *app;
        analytics.SetCollectionEnabled(_useAnalytics);
        analytics.SetCrashReportsEnabled(_useCrashReports);
        // Follows the crash-report switch, as there is no separate setting for it.
        analytics.SetUncaughtExceptionsFatal(_useCrashReports);
    } catch (const std::exception& e) {
        eng::Log::ErrorF("{} 초기화 중 오류 발생: {}", SDK_NAME, e.what());
        return;
    }
    // Set before the callback runs, so code in the callback already sees Initialized as true.
    _isInitialized = true;
    Complete(_onInitializeComplete);
}

void PlatformAppMetricsSO::Read(PlatformAppMetricsSO& asset, const eng::Json& json) {
    // The current value serves as the default: {"useAnalytics": false} turns analytics off and
    // leaves crash reports on.
    asset._useCrashReports = eng::JsonGet(json, "useCrashReports", asset._useCrashReports);
    asset._useAnalytics = eng::JsonGet(json, "useAnalytics", asset._useAnalytics);
}

std::shared_ptr<PlatformAppMetricsSO> PlatformAppMetricsSO::FromJson(const eng::Json& json) {
    auto asset = std::make_shared<PlatformAppMetricsSO>();
    Read(*asset, json);
    return asset;
}

void PlatformAppMetricsSO::RegisterType() {
    if (!eng::SettingsTypes::IsRegistered(TYPE_NAME))
        eng::SettingsTypes::Register<PlatformAppMetricsSO>(TYPE_NAME, &PlatformAppMetricsSO::Read);
}

std::shared_ptr<PlatformAppMetricsSO> PlatformAppMetricsSO::LoadShipped() {
    RegisterType();
    auto asset = eng::Resources::Load<PlatformAppMetricsSO>(PATH);
    if (asset) asset->Enable();
    return asset;
}
