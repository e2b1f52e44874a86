#pragma once
/// Keys, secrets and test-device ids of the outside services, from a settings file that is never committed.
#include <string>
#include <vector>

namespace sdk {

/// Read from "sdk_settings.json" in the data folder: {"attributionApiKey", "attributionApiSecret",
/// "mediationTestDeviceIds": [...], "verboseLogging"}. Every value is empty, and verbose logging off, unless
/// the file says otherwise. The values are never logged.
struct SdkSettings {
    static constexpr const char* FILE_NAME = "sdk_settings.json";

    std::string attributionApiKey;
    std::string attributionApiSecret;
    std::vector<std::string> mediationTestDeviceIds;
    bool verboseLogging = false;

    /// A missing file gives the defaults silently; an unreadable one gives them with a warning.
    static SdkSettings Load();
};

} // namespace sdk
