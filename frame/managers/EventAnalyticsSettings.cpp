/*
 * Registers a reader for this settings type when there is none yet, then loads the asset, so the
 * type is known before the load that needs it.
 */
#include "frame/managers/EventAnalyticsSettings.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/base/Json.h"

std::shared_ptr<EventAnalyticsSettings> EventAnalyticsSettings::Load() {
    if (!eng::SettingsTypes::IsRegistered(TYPE_NAME)) {
        eng::SettingsTypes::Register<EventAnalyticsSettings>(
            TYPE_NAME, [](EventAnalyticsSettings& settings, const eng::Json& json) {
                settings.appId = eng::JsonGet<std::string>(json, "appId", "");
                settings.server = eng::JsonGet<std::string>(json, "server", "");
                // A missing or non-array "regions" leaves the list empty and entries that are not
                // text are skipped; with an empty list no country passes EventManager's check.
                if (const eng::Json* regions = eng::JsonFind(json, "regions"); regions && regions->is_array())
                    for (const auto& region : *regions)
                        if (region.is_string()) settings.regions.push_back(region.get<std::string>());
            });
    }
    return eng::Resources::Load<EventAnalyticsSettings>(PATH);
}
