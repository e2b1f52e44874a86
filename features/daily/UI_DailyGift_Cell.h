#pragma once
/// One day of the gift calendar: its rewards, the collect button on the day that can be taken, and the
/// stamp once taken.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "frame/types/RewardItem.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
}
class RewardItemCell;
class UI_Button;

class UI_DailyGift_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DailyGift_Cell";
    static constexpr float STAMP_START_SCALE = 5;
    static constexpr float STAMP_DURATION = 0.5f;

    bool Initialize() override;
    /// onReceive books the collection and answers whether it was accepted.
    void Set(bool needHighlight, bool isCompleted, const std::vector<RewardItem>& items,
             std::function<bool()> onReceive);
    /// Grants and flies the day's rewards, stamps the day and takes the collect button away.
    void OnReceive(const std::vector<RewardItem>& items);

    UI_Button* HighlightButton() const { return _highlightButton; }
    eng::GameObject* Complete() const { return _completeTr; }
    eng::GameObject* Stamp() const { return _stampTr; }
    const std::vector<RewardItemCell*>& RewardCells() const { return _rewardItemCells; }

protected:
    void OnDisable() override;

private:
    UI_Button* _highlightButton = nullptr;
    std::vector<RewardItemCell*> _rewardItemCells;
    eng::GameObject* _completeTr = nullptr;
    eng::GameObject* _stampTr = nullptr;
    eng::TweenHandle _stampTween;
};
