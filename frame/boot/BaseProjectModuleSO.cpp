/*
 * Turns one JSON entry into a settings asset by the entry's kind: a string is loaded as a path, an
 * object is read in place, and null gives no asset and no warning, unlike a number, boolean or
 * array.
 */
#include "frame/boot/BaseProjectModuleSO.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/base/Log.h"

std::shared_ptr<eng::SettingsAsset> BaseProjectModuleSO::ReadAsset(const eng::Json& entry,
                                                                   const std::string& source) {
    if (entry.is_null()) return nullptr;
    if (entry.is_string()) return eng::Resources::LoadSettings(entry.get<std::string>());
    if (entry.is_object()) return eng::SettingsTypes::Read(entry, source);
    eng::Log::WarningF("[ProjectModules] {}: an asset entry is neither a path nor an object", source);
    return nullptr;
}
