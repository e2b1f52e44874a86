#pragma once
/// The rewarded channel: the reward-received event before the hidden one makes the show a success.
#include "services/ads/BaseMediationAdvertisement.h"

class MediationReward final : public BaseMediationAdvertisement {
public:
    explicit MediationReward(std::shared_ptr<MonetizationSettingSO> setting);

    /// Also subscribes reward received.
    void RegisterEvents() override;
    /// Forgets any reward of an earlier show first.
    void Show(const std::string& unitId, std::function<void()> successAction,
              std::function<void()> failureAction) override;

    bool HasReceivedReward() const { return _hasReceivedReward; }

protected:
    /// Hidden: success when the reward came, else failure (closed before the reward).
    void OnShowSuccess(const std::string& unitId, const sdk::AdInfo& adInfo) override;

private:
    void OnReceived(const std::string& unitId, const sdk::AdReward& reward, const sdk::AdInfo& adInfo);

    bool _hasReceivedReward = false;
};
