#pragma once
/// The interstitial channel: the hidden event ends a show with success.
#include "services/ads/BaseMediationAdvertisement.h"

class MediationInterstitial final : public BaseMediationAdvertisement {
public:
    explicit MediationInterstitial(std::shared_ptr<MonetizationSettingSO> setting);

protected:
    void OnShowSuccess(const std::string& unitId, const sdk::AdInfo& adInfo) override;
};
