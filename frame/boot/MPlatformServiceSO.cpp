/*
 * Builds the platform service module from JSON: the service types are registered before the list
 * is read, and each entry that loaded is then enabled.
 */
#include "frame/boot/MPlatformServiceSO.h"

std::shared_ptr<MPlatformServiceSO> MPlatformServiceSO::FromJson(const eng::Json& json,
                                                                 const std::string& source) {
    PlatformServiceSO::RegisterTypes();
    auto module = std::make_shared<MPlatformServiceSO>();
    module->_platformServices = ReadAssets<PlatformServiceSO>(json, "platformServices", source);
    for (const auto& service : module->_platformServices)
        if (service) service->Enable();
    return module;
}
