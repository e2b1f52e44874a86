#pragma once
/// The analysis module: starts the analytics layer with its two automatic revenue switches.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"

class MAnalysisSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MAnalysisSO";

    std::string_view Name() const override { return "Analysis Event"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Analysis Event", false, 0}; }
    void ConfigureInitialize() override;

    bool AutoSendADSRevenue() const { return _autoSendADSRevenue; }
    bool AutoSendIAPRevenue() const { return _autoSendIAPRevenue; }

    /// {"autoSendADSRevenue", "autoSendIAPRevenue"}, both on by default.
    static std::shared_ptr<MAnalysisSO> FromJson(const eng::Json& json, const std::string& source);

private:
    bool _autoSendADSRevenue = true;
    bool _autoSendIAPRevenue = true;
};
