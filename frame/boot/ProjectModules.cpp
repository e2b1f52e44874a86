#include "frame/boot/ProjectModules.h"

#include "engine/assets/SettingsTypes.h"
#include "engine/base/Log.h"

void ProjectModules::ConfigureInitialize() {
    for (const auto& module : _projectModules)
        if (module) module->ConfigureInitialize();
}

std::shared_ptr<ProjectModules> ProjectModules::FromJson(const eng::Json& json, const std::string& source) {
    auto registry = std::make_shared<ProjectModules>();
    registry->_description = eng::JsonGet(json, "description", DEFAULT_DESCRIPTION);
    const eng::Json* modules = eng::JsonFind(json, "projectModules");
    if (!modules || !modules->is_array()) return registry;
    for (const eng::Json& entry : *modules) {
        std::shared_ptr<eng::SettingsAsset> asset = BaseProjectModuleSO::ReadAsset(entry, source);
        auto module = std::dynamic_pointer_cast<BaseProjectModuleSO>(asset);
        if (asset && !module)
            eng::Log::WarningF("[ProjectModules] {}: '{}' is not a project module", source,
                               asset->TypeName());
        registry->_projectModules.push_back(std::move(module));
    }
    return registry;
}

void ProjectModules::RegisterType() {
    eng::SettingsTypes::Register(TYPE_NAME, [](const eng::Json& json, const std::string& source) {
        return std::shared_ptr<eng::SettingsAsset>(FromJson(json, source));
    });
}
