#pragma once
/// One mission row of the board popup: the item asked for with the count handed in, and the step reward,
/// dimmed once received.
#include "data/Prefs/MiniBoardData.h"
#include "frame/types/RewardItem.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
class Transform;
} // namespace eng
class RewardItemCell;

/// The data of one row: what the mission asks, what it pays, and its saved progress.
struct MissionCellData {
    RewardItem mission;
    RewardItem reward;
    MiniBoardMissionProgress progress;
};

class UI_MiniBoard_Board_MissionCell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_Board_MissionCell";
    static constexpr float OPEN_ICON_SHADE = 0.2f;

    bool Initialize() override;
    void Set(const MissionCellData& data);

    RewardItemCell* MissionRewardCell() const { return _missionCell; }
    RewardItemCell* RewardCell() const { return _rewardCell; }
    /// The transforms of the mission picture and the reward; null when the row lacks them.
    eng::Transform* MissionCell() const;
    eng::Transform* RewardCellTransform() const;
    bool IsRewardDimmed() const;

private:
    RewardItemCell* _missionCell = nullptr;
    RewardItemCell* _rewardCell = nullptr;
    eng::GameObject* _rewardDim = nullptr;
};
