#pragma once
/// The platform service module: loading it loads the SDK start-up assets it lists, which is when each
/// registers itself as the instance of its class. Its configuration step does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"
#include "services/platform/PlatformServiceSO.h"

class MPlatformServiceSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MPlatformServiceSO";

    std::string_view Name() const override { return "Platform Service"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"PlatformService (SDKs)", false, 0}; }
    void ConfigureInitialize() override {}

    const std::vector<std::shared_ptr<PlatformServiceSO>>& PlatformServices() const {
        return _platformServices;
    }

    /// {"platformServices": [asset, ...]}, each a path, an object or null; every loaded one is enabled.
    static std::shared_ptr<MPlatformServiceSO> FromJson(const eng::Json& json, const std::string& source);

private:
    std::vector<std::shared_ptr<PlatformServiceSO>> _platformServices;
};
