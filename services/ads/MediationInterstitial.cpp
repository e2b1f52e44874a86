/*
 * A thin channel over BaseMediationAdvertisement that fixes the ad format and type to interstitial
 * and adds no state of its own.
 */
#include "services/ads/MediationInterstitial.h"

MediationInterstitial::MediationInterstitial(std::shared_ptr<MonetizationSettingSO> setting)
    : BaseMediationAdvertisement(std::move(setting), sdk::AdFormat::Interstitial,
                                 AdvertisementType::Interstitial) {}

// No condition is checked, since an interstitial has no reward to wait for.
void MediationInterstitial::OnShowSuccess(const std::string&, const sdk::AdInfo&) {
    RunSuccess();
}
