#pragma once
/// Settings of the framework's preference store: writer threads, start-up clearing or loading, the auto-save
/// period and the list of preference files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SettingsAsset.h"
#include "engine/base/Json.h"
#include "engine/serial/NrbfClass.h"

namespace Halvmark::Preference {

class PreferenceSettingSO : public eng::SettingsAsset {
public:
    /// One preference file: its name in the data folder (used unchanged, no extension, and its key in the
    /// store) and whether it is enciphered.
    struct PreferenceFileInfo {
        std::string PreferenceFileName;
        bool IsEncrypt = false;

        static const eng::NrbfClass<PreferenceFileInfo>& NrbfDescribe();
    };

    /// The settings type name in a settings file's "type" field.
    static constexpr const char* TYPE_NAME = "PreferenceSettingSO";
    /// Where the shipped settings live under the resources folder.
    static constexpr const char* DEFAULT_PATH = "Preference/PreferenceSettings";

    bool SaveUseThread() const { return _saveUseThread; }
    bool ClearOnSaves() const { return _clearOnSaves; }
    bool AutoLoad() const { return _autoLoad; }
    /// Seconds between auto-saves; 0 or less: no auto-save.
    float AutoSaveInterval() const { return _autoSaveInterval; }
    const std::vector<PreferenceFileInfo>& PreferenceFileInfos() const { return _preferenceFileInfos; }

    /// Reads {"saveUseThread": bool, "clearOnSaves": bool, "autoLoad": bool, "autoSaveInterval": seconds,
    /// "preferenceFileInfos": [{"preferenceFileName": text, "isEncrypt": bool}]}. Missing or mistyped values
    /// keep their defaults; a file entry without a name is skipped with a warning naming source.
    static std::shared_ptr<PreferenceSettingSO> FromJson(const eng::Json& json, const std::string& source);
    /// Makes the settings type known to the resource loader (repeating it is harmless).
    static void RegisterType();
    /// The settings file at this resources path; null (logged by the loader) when missing or unreadable.
    static std::shared_ptr<PreferenceSettingSO> Load(std::string_view path = DEFAULT_PATH);

private:
    bool _saveUseThread = true;
    bool _clearOnSaves = false;
    bool _autoLoad = false;
    float _autoSaveInterval = 0;
    std::vector<PreferenceFileInfo> _preferenceFileInfos;
};

} // namespace Halvmark::Preference
