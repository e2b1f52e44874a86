/*
 * Gives each ad format its fixed name. Unknown and values outside the enum share the return after
 * the switch, so the result is never null.
 */
#include "services/ads/AdvertisementType.h"

const char* AdvertisementTypeName(AdvertisementType type) {
    switch (type) {
    case AdvertisementType::Banner:
        return "Banner";
    case AdvertisementType::Interstitial:
        return "Interstitial";
    case AdvertisementType::Rewarded:
        return "Rewarded";
    case AdvertisementType::AppOpen:
        return "AppOpen";
    case AdvertisementType::Unknown:
        break;
    }
    return "Unknown";
}
