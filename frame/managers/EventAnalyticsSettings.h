#pragma once
/// The event-analytics configuration read from the resources folder: application id, receiver address and the
/// countries for which analytics are on.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SettingsAsset.h"

class EventAnalyticsSettings final : public eng::SettingsAsset {
public:
    static constexpr const char* TYPE_NAME = "EventAnalyticsSettings";
    /// Resources path of the shipped settings.
    static constexpr const char* PATH = "Platform/EventAnalytics";

    /// 32 lower-case hexadecimal digits.
    std::string appId;
    /// The receiver endpoint (a secure web address).
    std::string server;
    /// ISO 3166 alpha-2 codes, matched exactly.
    std::vector<std::string> regions;

    /// The shipped settings (the type is registered on first use); null and a warning when missing.
    static std::shared_ptr<EventAnalyticsSettings> Load();
};
