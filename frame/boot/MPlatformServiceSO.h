#pragma once
/// The platform service module: loading it loads the SDK start-up assets, which is when each registers itself
/// as the instance of its class. Its configuration step does nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"

class MPlatformServiceSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MPlatformServiceSO";

    std::string_view Name() const override { return "Platform Service"; }
    void ConfigureInitialize() override {}

    /// Loads the shipped SDK start-up assets.
    static std::shared_ptr<MPlatformServiceSO> FromJson(const eng::Json& json, const std::string& source);
};
