#pragma once
/// The network validator module: a registry entry without a configuration step of its own.
#include <string_view>

#include "frame/boot/BaseProjectModuleSO.h"

class MNetworkSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MNetworkSO";

    std::string_view Name() const override { return "Network Validator"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Network Validator", true, 800}; }
    void ConfigureInitialize() override {}
};
