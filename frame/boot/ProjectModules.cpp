/*
 * Reads the module registry from JSON, configures its modules and registers the type with the
 * settings loader.
 */
#include "frame/boot/ProjectModules.h"

#include "engine/assets/SettingsTypes.h"
#include "engine/base/Log.h"

void ProjectModules::ConfigureInitialize() {
    // A null entry is skipped, and the others keep their order. A module that relies on another's
    // configuration has to stand after it in the list.
    for (const auto& module : _projectModules)
        if (module) module->ConfigureInitialize();
}

std::shared_ptr<ProjectModules> ProjectModules::FromJson(const eng::Json& json, const std::string& source) {
    auto registry = std::make_shared<ProjectModules>();
    registry->_description = eng::JsonGet(json, "description", DEFAULT_DESCRIPTION);
    registry->_projectModules =
        BaseProjectModuleSO::ReadAssets<BaseProjectModuleSO>(json, "projectModules", source);
    return registry;
}

void ProjectModules::RegisterType() {
    eng::SettingsTypes::Register(TYPE_NAME, [](const eng::Json& json, const std::string& source) {
        return std::shared_ptr<eng::SettingsAsset>(FromJson(json, source));
    });
}
