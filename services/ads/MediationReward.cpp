/*
 * Decides whether a rewarded show succeeded by remembering, between Show and the hidden event,
 * whether the reward arrived. The base class carries the show itself and the two outcome actions.
 */
#include "services/ads/MediationReward.h"

MediationReward::MediationReward(std::shared_ptr<MonetizationSettingSO> setting)
    : BaseMediationAdvertisement(std::move(setting), sdk::AdFormat::Rewarded, AdvertisementType::Rewarded) {}

void MediationReward::RegisterEvents() {
    BaseMediationAdvertisement::RegisterEvents();
    // The cast relies on the handler being added by a MediationReward for itself.
    Events().rewardReceived.Add(
        this, Guarded([](BaseMediationAdvertisement& s, const std::string& u, const sdk::AdReward& r,
                         const sdk::AdInfo& i) { static_cast<MediationReward&>(s).OnReceived(u, r, i); }));
}

void MediationReward::Show(const std::string& unitId, std::function<void()> successAction,
                           std::function<void()> failureAction) {
    // Cleared before the base show starts, so a reward left from a show that never reached its
    // hidden event cannot count for this one.
    _hasReceivedReward = false;
    BaseMediationAdvertisement::Show(unitId, std::move(successAction), std::move(failureAction));
}

void MediationReward::OnReceived(const std::string&, const sdk::AdReward&, const sdk::AdInfo&) {
    _hasReceivedReward = true;
}

void MediationReward::OnShowSuccess(const std::string&, const sdk::AdInfo&) {
    if (_hasReceivedReward) {
        // Used up before the success action runs, so one reward pays for one show.
        _hasReceivedReward = false;
        RunSuccess();
    } else {
        RunFailure();
    }
}
