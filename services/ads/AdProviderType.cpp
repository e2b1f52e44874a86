/*
 * Converts provider types to names and back. Parsing compares against the names the first function
 * returns, so both directions use one set of texts.
 */
#include "services/ads/AdProviderType.h"

const char* AdProviderTypeName(AdProviderType type) {
    switch (type) {
    case AdProviderType::AppOpenNetwork:
        return "AppOpenNetwork";
    case AdProviderType::Mediation:
        return "Mediation";
    case AdProviderType::None:
        break;
    }
    // None and any value outside the enum end here.
    return "None";
}

std::optional<AdProviderType> ParseAdProviderType(std::string_view name) {
    for (AdProviderType type :
         {AdProviderType::None, AdProviderType::AppOpenNetwork, AdProviderType::Mediation})
        if (name == AdProviderTypeName(type)) return type;
    return std::nullopt;
}
