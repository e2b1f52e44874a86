#pragma once
/// The singletons module: lists the singleton assets so that they load, and capture their instance, with the
/// registry. Its configuration step does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "frame/boot/BaseLockSO.h"
#include "frame/boot/BaseProjectModuleSO.h"

class MGlobalSingletonSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MGlobalSingletonSO";

    std::string_view Name() const override { return "Global Singletons SO"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Global Singleton SO"}; }
    void ConfigureInitialize() override {}

    const std::vector<std::shared_ptr<BaseLockSO>>& Singletons() const { return _singletons; }

    /// {"singletons": [asset, ...]}, each a path, an object or null; every loaded one is enabled.
    static std::shared_ptr<MGlobalSingletonSO> FromJson(const eng::Json& json, const std::string& source);

private:
    std::vector<std::shared_ptr<BaseLockSO>> _singletons;
};
