/*
 * Builds an SdkSettings from the JSON file in steps that each fall back to the defaults: existence
 * check, read, parse, then field by field. Load never reports failure to its caller, and its
 * warnings name the file but not its contents.
 */
#include "sdk/SdkSettings.h"

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace sdk {

SdkSettings SdkSettings::Load() {
    SdkSettings settings;
    auto exists = eng::Files::Exists(FILE_NAME);
    if (!exists || !exists.Value()) return settings;
    auto text = eng::Files::ReadText(FILE_NAME);
    if (!text) {
        eng::Log::WarningF("[SdkSettings] cannot read {}: {}", FILE_NAME, text.ErrorText());
        return settings;
    }
    auto parsed = eng::ParseJson(text.Value());
    if (!parsed || !parsed.Value().is_object()) {
        eng::Log::WarningF("[SdkSettings] {} is not a JSON object; using empty settings", FILE_NAME);
        return settings;
    }
    const eng::Json& json = parsed.Value();
    settings.attributionApiKey = eng::JsonGet(json, "attributionApiKey", "");
    settings.attributionApiSecret = eng::JsonGet(json, "attributionApiSecret", "");
    settings.verboseLogging = eng::JsonGet(json, "verboseLogging", false);
    // Entries that are not strings or are empty are dropped, so ["a", "", 5] gives one id; a value
    // that is no array gives none.
    if (const eng::Json* ids = eng::JsonFind(json, "mediationTestDeviceIds"); ids && ids->is_array())
        for (const auto& id : *ids)
            if (id.is_string() && !id.get<std::string>().empty())
                settings.mediationTestDeviceIds.push_back(id.get<std::string>());
    return settings;
}

} // namespace sdk
