#pragma once
/// Start-up settings of the attribution SDK: builds its object, hands it key, secret and logging, starts it.
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Json.h"
#include "services/IPlatformInitializer.h"
#include "services/PlatformSingletonSO.h"

/// Read from "Platform/PlatformAttribution" ({"apiKey", "apiSecretKey", "isVerboseLog", "logLevel"}); the
/// committed file leaves key and secret empty, and empty ones are taken from the uncommitted SDK settings.
/// They are never logged. The SDK's object template is "Platform/AttributionSdk", built as
/// "[Platform] Attribution". Initialized reports the SDK's own started flag. Destroying the asset cancels a
/// running start. Main thread.
class PlatformAttributionSO final : public PlatformSingletonSO<PlatformAttributionSO>,
                                    public IPlatformInitializer {
public:
    static constexpr const char* TYPE_NAME = "PlatformAttributionSO";
    static constexpr const char* PATH = "Platform/PlatformAttribution";
    static constexpr const char* TEMPLATE_PATH = "Platform/AttributionSdk";
    static constexpr const char* SDK_NAME = "Attribution";

    std::string ApiKey;
    std::string ApiSecretKey;

    ~PlatformAttributionSO() override;

    bool Initialized() const override;
    /// Started before: calls the callback at once. Otherwise keeps the callback (replacing an earlier one)
    /// and starts the routine unless one runs.
    void Initialize(std::function<void()> onInitializeComplete = {}) override;
    /// Cancels a running start (it ends with an information log).
    void CancelInitialization();

    bool IsVerboseLog() const { return _isVerboseLog; }
    int LogLevel() const { return _logLevel; }
    bool IsInitializing() const { return _isInitializing; }
    bool HasInitializeCancellation() const { return _initializeCts != nullptr; }

    static std::shared_ptr<PlatformAttributionSO> FromJson(const eng::Json& json);
    /// Loads the shipped asset and registers it; null when missing.
    static std::shared_ptr<PlatformAttributionSO> LoadShipped();
    static void RegisterType();

private:
    static void Read(PlatformAttributionSO& asset, const eng::Json& json);
    static eng::Task<> InitializeRoutine(std::weak_ptr<PlatformAttributionSO> weak,
                                         eng::CancellationToken token);
    void FinishRoutine();

    bool _isVerboseLog = true;
    int _logLevel = 3;
    std::function<void()> _onInitializeComplete;
    std::unique_ptr<eng::CancellationSource> _initializeCts;
    bool _isInitializing = false;
};
