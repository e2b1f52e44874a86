#pragma once
/// Hands out the level-up rewards, one claim per level gained: each claim grants the rewards of the next
/// level not yet claimed, and the popup stays open while more are waiting.
#include <cstdint>
#include <vector>

#include "frame/types/RewardItem.h"
#include "ui/UI_Popup.h"

namespace eng {
class Transform;
}
class UI_Button;
class UI_Text;

class UI_LevelReward : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_LevelReward";
    /// Title text; {0} is the level whose rewards are shown.
    static constexpr const char* TITLE_KEY = "ui_level_reward_title";

    bool Initialize() override;
    /// Shows the rewards of the next level to claim and binds the claim of this opening.
    void Set();
    bool AllowDuplicate() const override { return false; }

    /// The level the next claim is for: one above the rewards claimed so far.
    static uint32_t NextClaimLevel();
    /// That level's rewards from the level table.
    static std::vector<RewardItem> RewardsOf(uint32_t level);

private:
    void Claim(uint32_t level, const std::vector<RewardItem>& rewards);

    eng::Transform* _rewardsParent = nullptr;
    UI_Button* _rewardButton = nullptr;
    UI_Text* _titleText = nullptr;
};
