#pragma once
/// The start-up module of the framework's preference store: starts the store with its settings.
#include <memory>
#include <string>
#include <string_view>

#include "data/Preference/PreferenceSettingSO.h"
#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"

class MPreferenceServiceSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MPreferenceServiceSO";

    std::string_view Name() const override { return "Preference"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Preference (Save)", true, 980}; }
    void ConfigureInitialize() override;

    const std::shared_ptr<const Halvmark::Preference::PreferenceSettingSO>& Setting() const {
        return _setting;
    }

    /// {"setting": resources path of the store's settings}, by default the shipped settings.
    static std::shared_ptr<MPreferenceServiceSO> FromJson(const eng::Json& json, const std::string& source);

private:
    std::shared_ptr<const Halvmark::Preference::PreferenceSettingSO> _setting;
};
