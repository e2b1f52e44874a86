#pragma once
/// The start-up module registry "Project Modules": an ordered list of modules, each configured in list order
/// when the game starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "frame/boot/BaseDescriptionSO.h"
#include "frame/boot/BaseProjectModuleSO.h"

/// Entries may be empty; empty entries are skipped. Main thread only.
class ProjectModules : public BaseDescriptionSO {
public:
    static constexpr const char* TYPE_NAME = "ProjectModules";
    /// Where the registry lives in the resources folder.
    static constexpr const char* RESOURCE_PATH = "Project Modules";

    const std::vector<std::shared_ptr<BaseProjectModuleSO>>& Modules() const { return _projectModules; }
    void SetModules(std::vector<std::shared_ptr<BaseProjectModuleSO>> modules) {
        _projectModules = std::move(modules);
    }

    /// Runs every module's configuration step, in list order.
    void ConfigureInitialize();
    /// The first module of class T; null when there is none.
    template <class T> std::shared_ptr<T> GetModule() const {
        for (const auto& module : _projectModules)
            if (auto typed = std::dynamic_pointer_cast<T>(module)) return typed;
        return nullptr;
    }

    /// {"description": text, "projectModules": [module, ...]}, each module a path, an object or null; an
    /// entry that is no module is logged and left empty.
    static std::shared_ptr<ProjectModules> FromJson(const eng::Json& json, const std::string& source);
    static void RegisterType();

private:
    std::vector<std::shared_ptr<BaseProjectModuleSO>> _projectModules;
};
