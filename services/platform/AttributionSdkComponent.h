#pragma once
/// The attribution SDK's settings component on its scene object: key, secret and logging, and the start call.
#include <string>

#include "engine/core/Component.h"
#include "sdk/Attribution.h"

/// Its start-up asset gives it the key, secret and logging at run time (never in the template); the key and
/// secret are never logged.
class AttributionSdkComponent final : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "AttributionSdkComponent";

    void SetApiKey(std::string key) { _settings.apiKey = std::move(key); }
    void SetApiSecret(std::string secret) { _settings.apiSecret = std::move(secret); }
    void SetLogEnabled(bool enabled) { _settings.logEnabled = enabled; }
    void SetLogLevel(int level) { _settings.logLevel = level; }
    bool LogEnabled() const { return _settings.logEnabled; }
    int LogLevel() const { return _settings.logLevel; }

    void StartSdk();

    /// Makes the component readable from object templates; repeated calls do nothing.
    static void RegisterType();

protected:
    bool WantsUpdate() const override { return false; }

private:
    sdk::AttributionSettings _settings;
};
