#pragma once
/// The audio module: a registry entry without a configuration step of its own.
#include <string_view>

#include "frame/boot/BaseProjectModuleSO.h"

class MAudioSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MAudioSO";

    std::string_view Name() const override { return "Audio"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"AudioManager", false, 0}; }
    void ConfigureInitialize() override {}
};
