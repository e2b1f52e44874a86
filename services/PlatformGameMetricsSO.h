#pragma once
/// Start-up settings of the game-metrics SDK: builds its object from a template, then starts it.
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Json.h"
#include "services/IPlatformInitializer.h"
#include "services/PlatformSingletonSO.h"

/// Read from "Platform/PlatformGameMetrics" (no fields); the SDK's object template is
/// "Platform/GameMetricsSdk", built as "[Platform] GameMetrics". Initialized reports the SDK's own flag,
/// true as soon as its start call has run. Destroying the asset cancels a running start. Main thread.
class PlatformGameMetricsSO final : public PlatformSingletonSO<PlatformGameMetricsSO>,
                                    public IPlatformInitializer {
public:
    static constexpr const char* TYPE_NAME = "PlatformGameMetricsSO";
    static constexpr const char* PATH = "Platform/PlatformGameMetrics";
    static constexpr const char* TEMPLATE_PATH = "Platform/GameMetricsSdk";
    static constexpr const char* SDK_NAME = "GameMetrics";

    ~PlatformGameMetricsSO() override;

    bool Initialized() const override;
    /// Started before: nothing (the callback is not called). Otherwise keeps the callback (replacing an
    /// earlier one) and starts the routine unless one runs.
    void Initialize(std::function<void()> onInitializeComplete = {}) override;
    /// Cancels a running start (it ends with an information log).
    void CancelInitialization();

    bool IsInitializing() const { return _isInitializing; }
    bool HasInitializeCancellation() const { return _initializeCts != nullptr; }

    static std::shared_ptr<PlatformGameMetricsSO> Create();
    /// Loads the shipped asset and registers it; null when missing.
    static std::shared_ptr<PlatformGameMetricsSO> LoadShipped();
    static void RegisterType();

private:
    static eng::Task<> InitializeRoutine(std::weak_ptr<PlatformGameMetricsSO> weak,
                                         eng::CancellationToken token);
    void FinishRoutine();

    std::function<void()> _onInitializeComplete;
    std::unique_ptr<eng::CancellationSource> _initializeCts;
    bool _isInitializing = false;
};
