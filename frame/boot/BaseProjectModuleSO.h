#pragma once
/// Base of every start-up module of the registry: a name and the configuration step it runs at start.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SettingsAsset.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "frame/boot/ProjectModuleAttribute.h"

class BaseProjectModuleSO : public eng::SettingsAsset {
public:
    virtual std::string_view Name() const = 0;
    /// The class's editor metadata.
    virtual ProjectModuleAttribute ModuleAttribute() const = 0;
    virtual void ConfigureInitialize() = 0;

    /// An asset a settings file refers to: null for none, a resources path ("Preference/PreferenceSettings")
    /// for a file of its own, or the asset written in place ({"type": ..., ...}). Null, logged by the loader,
    /// when it cannot be read.
    static std::shared_ptr<eng::SettingsAsset> ReadAsset(const eng::Json& entry, const std::string& source);
    /// The assets of the array json[key], in order; an entry that cannot be read or is no T is logged and
    /// left empty. Empty when the key is missing.
    template <class T>
    static std::vector<std::shared_ptr<T>> ReadAssets(const eng::Json& json, const char* key,
                                                      const std::string& source) {
        std::vector<std::shared_ptr<T>> assets;
        const eng::Json* entries = eng::JsonFind(json, key);
        if (!entries || !entries->is_array()) return assets;
        for (const eng::Json& entry : *entries) {
            std::shared_ptr<eng::SettingsAsset> asset = ReadAsset(entry, source);
            auto typed = std::dynamic_pointer_cast<T>(asset);
            if (asset && !typed)
                eng::Log::WarningF("[ProjectModules] {}: '{}' does not belong in '{}'", source,
                                   asset->TypeName(), key);
            assets.push_back(std::move(typed));
        }
        return assets;
    }
};
