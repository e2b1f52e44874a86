#pragma once
/// The initializer module: makes a copy of the initializer template, whose scope starts the start-up
/// workflow once every module is configured.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"

class MInitializerSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MInitializerSO";

    std::string_view Name() const override { return "Initializer"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Initializer", true, 999}; }
    /// With auto-initialise on: the template's copy, named "Initializer"; without a template an error and no
    /// copy.
    void ConfigureInitialize() override;

    /// The prefab key of the template; empty when none is set.
    const std::string& InitializeScope() const { return _initializeScope; }
    bool AutoInitialize() const { return _autoInitialize; }

    /// {"initializeScope": prefab key, "autoInitialize": bool (true)}.
    static std::shared_ptr<MInitializerSO> FromJson(const eng::Json& json, const std::string& source);

private:
    std::string _initializeScope;
    bool _autoInitialize = true;
};
