/*
 * Reads the two automatic-reporting switches from the shipped settings asset, falling back to the
 * constructor's defaults.
 */
#include "services/analytics/AnalysisSettings.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/base/Json.h"

AnalysisSettings AnalysisSettings::LoadShipped() {
    // The check keeps repeated loads from registering the type again.
    if (!eng::SettingsTypes::IsRegistered(TYPE_NAME)) {
        eng::SettingsTypes::Register<AnalysisSettings>(
            TYPE_NAME, [](AnalysisSettings& s, const eng::Json& json) {
                // The current value serves as fallback, so a key absent from the JSON keeps its
                // default of true.
                s.AutoSendADSRevenue = eng::JsonGet(json, "autoSendADSRevenue", s.AutoSendADSRevenue);
                s.AutoSendIAPRevenue = eng::JsonGet(json, "autoSendIAPRevenue", s.AutoSendIAPRevenue);
            });
    }
    auto shipped = eng::Resources::Load<AnalysisSettings>(PATH);
    return shipped ? *shipped : AnalysisSettings();
}
