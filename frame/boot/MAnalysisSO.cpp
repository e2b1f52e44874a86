/*
 * Reads two revenue switches from JSON and passes them to the analytics layer when the module is
 * configured.
 */
#include "frame/boot/MAnalysisSO.h"

#include "services/analytics/Analysis.h"
#include "services/analytics/AnalysisSettings.h"

void MAnalysisSO::ConfigureInitialize() {
    Analysis::Initialize(AnalysisSettings(_autoSendADSRevenue, _autoSendIAPRevenue));
}

std::shared_ptr<MAnalysisSO> MAnalysisSO::FromJson(const eng::Json& json, const std::string&) {
    auto module = std::make_shared<MAnalysisSO>();
    // The field's own initial value is the fallback, so the default is stated only in the class.
    module->_autoSendADSRevenue = eng::JsonGet(json, "autoSendADSRevenue", module->_autoSendADSRevenue);
    module->_autoSendIAPRevenue = eng::JsonGet(json, "autoSendIAPRevenue", module->_autoSendIAPRevenue);
    return module;
}
