#pragma once
/// The keys, secrets and test-device ids that the SDK start-up assets hand on, from uncommitted settings.
#include "sdk/SdkSettings.h"

/// Empty (and verbose logging off) until the desktop set-up loads the settings file. The values are never
/// logged. Main thread.
class PlatformSdkSettings {
public:
    static const sdk::SdkSettings& Current() { return _settings; }
    static void Set(sdk::SdkSettings settings) { _settings = std::move(settings); }
    static void ResetForTests() { _settings = {}; }

private:
    static inline sdk::SdkSettings _settings;
};
