#pragma once
/// Which ad network serves a format: none, the app-open network or the ad-mediation service.
#include <optional>
#include <string_view>

enum class AdProviderType : int { None = 0, AppOpenNetwork = 1, Mediation = 2 };

/// "None", "AppOpenNetwork" or "Mediation".
const char* AdProviderTypeName(AdProviderType type);
/// The type of one of those names; nothing for other text.
std::optional<AdProviderType> ParseAdProviderType(std::string_view name);
