#pragma once
/// The monetization module: hands the monetization settings to the monetization switches and the ad layer.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"

class MonetizationSettingSO;

class MMonetizationSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MMonetizationSO";

    std::string_view Name() const override { return "Monetization"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Monetization", false, 0}; }
    void ConfigureInitialize() override;

    const std::shared_ptr<MonetizationSettingSO>& Settings() const { return _settings; }

    /// {"settings": the monetization settings, a resources path or in place}.
    static std::shared_ptr<MMonetizationSO> FromJson(const eng::Json& json, const std::string& source);

private:
    std::shared_ptr<MonetizationSettingSO> _settings;
};
