#pragma once
/// Base of every start-up module of the registry: a name and the configuration step it runs at start.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/SettingsAsset.h"
#include "engine/base/Json.h"

class BaseProjectModuleSO : public eng::SettingsAsset {
public:
    virtual std::string_view Name() const = 0;
    virtual void ConfigureInitialize() = 0;

    /// An asset a settings file refers to: null for none, a resources path ("Preference/PreferenceSettings")
    /// for a file of its own, or the asset written in place ({"type": ..., ...}). Null, logged by the loader,
    /// when it cannot be read.
    static std::shared_ptr<eng::SettingsAsset> ReadAsset(const eng::Json& entry, const std::string& source);
};
