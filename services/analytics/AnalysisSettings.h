#pragma once
/// Whether the analytics layer reports ad revenue and completed purchases by itself.
#include <memory>

#include "engine/assets/SettingsAsset.h"

/// Also readable from a settings file of type "AnalysisSettings" ({"autoSendADSRevenue",
/// "autoSendIAPRevenue"}).
class AnalysisSettings final : public eng::SettingsAsset {
public:
    static constexpr const char* TYPE_NAME = "AnalysisSettings";
    /// Resources path of the shipped settings.
    static constexpr const char* PATH = "Platform/AnalysisSettings";

    explicit AnalysisSettings(bool autoSendADSRevenue = true, bool autoSendIAPRevenue = true)
        : AutoSendADSRevenue(autoSendADSRevenue), AutoSendIAPRevenue(autoSendIAPRevenue) {}

    bool AutoSendADSRevenue;
    bool AutoSendIAPRevenue;

    /// The shipped switches; both on (the missing file is logged) when there are none.
    static AnalysisSettings LoadShipped();
};
