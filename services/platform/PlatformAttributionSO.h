#pragma once
/// Start-up settings of the attribution SDK: builds its object, hands it key, secret and logging, starts it.
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Json.h"
#include "services/platform/IPlatformInitializer.h"
#include "services/platform/PlatformStartupSO.h"

/// Read from "Platform/PlatformAttribution" ({"apiKey", "apiSecretKey", "isVerboseLog", "logLevel"}); the
/// committed file leaves key and secret empty, and empty ones are taken from the uncommitted SDK settings.
/// They are never logged. The SDK's object template is "Platform/AttributionSdk", built as
/// "[Platform] Attribution". Initialized reports the SDK's own started flag. Destroying the asset cancels a
/// running start. Main thread.
class PlatformAttributionSO final : public PlatformStartupSO<PlatformAttributionSO>,
                                    public IPlatformInitializer {
public:
    static constexpr const char* TYPE_NAME = "PlatformAttributionSO";
    static constexpr const char* PATH = "Platform/PlatformAttribution";
    static constexpr const char* TEMPLATE_PATH = "Platform/AttributionSdk";
    static constexpr const char* SDK_NAME = "Attribution";

    std::string ApiKey;
    std::string ApiSecretKey;

    bool Initialized() const override;
    /// Started before: calls the callback at once. Otherwise keeps the callback (replacing an earlier one)
    /// and starts the routine unless one runs.
    void Initialize(std::function<void()> onInitializeComplete = {}) override;

    bool IsVerboseLog() const { return _isVerboseLog; }
    int LogLevel() const { return _logLevel; }

    static std::shared_ptr<PlatformAttributionSO> FromJson(const eng::Json& json);
    /// Loads the shipped asset and registers it; null when missing.
    static std::shared_ptr<PlatformAttributionSO> LoadShipped();
    static void RegisterType();

private:
    friend class PlatformStartupSO<PlatformAttributionSO>;

    static void Read(PlatformAttributionSO& asset, const eng::Json& json);
    /// Builds the SDK's object, hands it key, secret and logging and starts it; false without its component.
    static eng::Task<bool> LaunchSdk(std::weak_ptr<PlatformAttributionSO> weak);
    static bool SdkStarted();

    bool _isVerboseLog = true;
    int _logLevel = 3;
};
