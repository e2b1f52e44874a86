/*
 * Fills one mission row from a mission, its reward and the saved progress, and hands out the
 * transforms that the board popup uses as flight target and collect start. Set can be called again
 * on the same row, since each call rewrites its contents.
 */
#include "miniboard/screens/UI_MiniBoard_Board_MissionCell.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "frame/utilities/Extensions.h"
#include "ui/RewardItemCell.h"

bool UI_MiniBoard_Board_MissionCell::Initialize() {
    if (!UI::Initialize()) return false;
    _missionCell = Extensions::FindChild<RewardItemCell>(GetGameObject(), "cell_Mission");
    _rewardCell = Extensions::FindChild<RewardItemCell>(GetGameObject(), "cell_Reward");
    _rewardDim = Extensions::FindChild(GetGameObject(), "dim_Reward");
    return true;
}

void UI_MiniBoard_Board_MissionCell::Set(const MissionCellData& data) {
    Initialize();
    if (_missionCell) {
        _missionCell->Set(data.mission);
        // The icon stays dark at a shade of 0.2 until the mission is completed, then shows in full
        // colour.
        const float c = data.progress.isCompleted ? 1.0f : OPEN_ICON_SHADE;
        _missionCell->SetIconColor({c, c, c, 1});
        _missionCell->SetQtyText(
            fmt::format("{0} / {1}", data.progress.currentMissionCount, data.mission.qty));
    }
    if (_rewardCell) _rewardCell->Set(data.reward);
    // Dimming needs both flags: a completed mission whose reward is not yet received stays bright.
    if (_rewardDim) _rewardDim->SetActive(data.progress.isCompleted && data.progress.isBasicReceived);
}

eng::Transform* UI_MiniBoard_Board_MissionCell::MissionCell() const {
    return _missionCell ? &_missionCell->GetTransform() : nullptr;
}

eng::Transform* UI_MiniBoard_Board_MissionCell::RewardCellTransform() const {
    return _rewardCell ? &_rewardCell->GetTransform() : nullptr;
}

bool UI_MiniBoard_Board_MissionCell::IsRewardDimmed() const {
    return _rewardDim && _rewardDim->ActiveSelf();
}
