/*
 * Turns a JSON settings object into a PreferenceSettingSO and connects that parsing to the
 * resource loader. Load registers the type on first use and then asks the loader for the path; the
 * registered callback passes the JSON on to FromJson.
 */
#include "data/Preference/PreferenceSettingSO.h"

#include "data/Preference/PreferenceLibrary.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/base/Log.h"

namespace Halvmark::Preference {

// The "+" in the class name is the .NET notation for a nested type.
const eng::NrbfClass<PreferenceSettingSO::PreferenceFileInfo>&
PreferenceSettingSO::PreferenceFileInfo::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<PreferenceFileInfo>("Halvmark.Preference.PreferenceSettingSO+PreferenceFileInfo",
                                           PREFERENCE_LIBRARY)
            .Field("PreferenceFileName", &PreferenceFileInfo::PreferenceFileName)
            .Field("IsEncrypt", &PreferenceFileInfo::IsEncrypt);
    return c;
}

std::shared_ptr<PreferenceSettingSO> PreferenceSettingSO::FromJson(const eng::Json& json,
                                                                   const std::string& source) {
    auto settings = std::make_shared<PreferenceSettingSO>();
    // Each fallback is the member's own current value, so the defaults are written once, in the
    // class.
    settings->_saveUseThread = eng::JsonGet(json, "saveUseThread", settings->_saveUseThread);
    settings->_clearOnSaves = eng::JsonGet(json, "clearOnSaves", settings->_clearOnSaves);
    settings->_autoLoad = eng::JsonGet(json, "autoLoad", settings->_autoLoad);
    settings->_autoSaveInterval = eng::JsonGet(json, "autoSaveInterval", settings->_autoSaveInterval);
    const eng::Json* files = eng::JsonFind(json, "preferenceFileInfos");
    // A missing or non-array list is no error: the settings then have no preference files.
    if (files && files->is_array()) {
        for (const eng::Json& entry : *files) {
            PreferenceFileInfo info;
            info.PreferenceFileName = eng::JsonGet(entry, "preferenceFileName", "");
            info.IsEncrypt = eng::JsonGet(entry, "isEncrypt", false);
            // The name is the file's key in the store, so an unnamed entry is dropped while the
            // entries after it are still read.
            if (info.PreferenceFileName.empty()) {
                eng::Log::WarningF("[PreferenceSettingSO] {}: a preference file entry has no name", source);
                continue;
            }
            settings->_preferenceFileInfos.push_back(std::move(info));
        }
    }
    return settings;
}

void PreferenceSettingSO::RegisterType() {
    eng::SettingsTypes::Register(TYPE_NAME, [](const eng::Json& json, const std::string& source) {
        return std::shared_ptr<eng::SettingsAsset>(FromJson(json, source));
    });
}

std::shared_ptr<PreferenceSettingSO> PreferenceSettingSO::Load(std::string_view path) {
    // Registration has to come before the load, which can only build types it knows.
    if (!eng::SettingsTypes::IsRegistered(TYPE_NAME)) RegisterType();
    return eng::Resources::Load<PreferenceSettingSO>(path);
}

} // namespace Halvmark::Preference
