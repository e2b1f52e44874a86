/*
 * Runs the haptics set-up as a configuration step of the registry; the module holds no settings,
 * so its place in the registry alone decides when that happens.
 */
#pragma once
/// The haptics module: starts the vibration facade.
#include <string_view>

#include "frame/boot/BaseProjectModuleSO.h"
#include "frame/managers/Haptic.h"

class MHapticSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MHapticSO";

    std::string_view Name() const override { return "Haptic"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Haptic(Vibration)", false, 0}; }
    void ConfigureInitialize() override { Haptic::Initialize(); }
};
