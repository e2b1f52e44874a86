/*
 * Shows one day's rewards and runs its collect step. Set prepares the button, the completed mark
 * and the reward cells. A press first calls the owner's onReceive to book the day, and only a true
 * answer leads to OnReceive, which grants the items and plays the stamp. Booking therefore always
 * comes before granting.
 */
#include "features/daily/UI_DailyGift_Cell.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "features/FeatureUi.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemCollector.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"

bool UI_DailyGift_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    _highlightButton = Utilities::FindChild<UI_Button>(this, "button_Highlight");
    _rewardItemCells = GetGameObject()->GetComponentsInChildren<RewardItemCell>(true);
    _completeTr = Utilities::FindChild(GetGameObject(), "Complete");
    _stampTr = Utilities::FindChild(GetGameObject(), "image_Stamp");
    return true;
}

void UI_DailyGift_Cell::OnDisable() {
    // Finishes the stamp animation so that the stamp is not left part-way through its scaling.
    _stampTween.Complete();
}

void UI_DailyGift_Cell::Set(bool needHighlight, bool isCompleted, const std::vector<RewardItem>& items,
                            std::function<bool()> onReceive) {
    Initialize();
    if (_highlightButton) {
        _highlightButton->GetGameObject()->SetActive(needHighlight);
        if (needHighlight) {
            // Set can run again on the same cell; without clearing, old handlers would stay beside
            // the new one and a press could collect twice.
            _highlightButton->RemoveAllEvents();
            // The rewards are captured by value because the caller's list may be a temporary that
            // is gone by the time of the press.
            _highlightButton->SetEvent(this, [this, items, onReceive = std::move(onReceive)] {
                if (onReceive && onReceive()) OnReceive(items);
            });
        }
    }
    if (_completeTr) _completeTr->SetActive(isCompleted);
    for (size_t k = 0; k < _rewardItemCells.size(); ++k) {
        // With 2 rewards and 3 reward cells the third is hidden. Rewards beyond the number of
        // cells are not drawn, yet OnReceive still grants them.
        const bool shown = k < items.size();
        _rewardItemCells[k]->GetGameObject()->SetActive(shown);
        if (shown) _rewardItemCells[k]->Set(items[k]);
    }
}

void UI_DailyGift_Cell::OnReceive(const std::vector<RewardItem>& items) {
    // Taken while the button is still active, as the start point for the flying items.
    const eng::Vec3 from = FeatureUi::ScreenPosition(_highlightButton);
    DataManager* data = Main::Data();
    for (const RewardItem& reward : items) {
        if (data) data->AddRewardItem(reward);
        ItemCollector::Collect(reward, from, true);
    }
    if (_highlightButton) {
        // The items parameter refers to the copy held by this button's handler, so it must not be
        // read after the handlers are removed.
        _highlightButton->RemoveAllEvents();
        _highlightButton->GetGameObject()->SetActive(false);
    }
    if (_completeTr) _completeTr->SetActive(true);
    if (_stampTr) {
        // Ends a running stamp tween first, or two tweens would write the same scale.
        _stampTween.Kill(false);
        eng::Transform& stamp = _stampTr->GetTransform();
        stamp.SetLocalScale({STAMP_START_SCALE, STAMP_START_SCALE, STAMP_START_SCALE});
        // Shrinks from 5 to 1 in half a second; OutBack dips slightly below 1 before settling.
        _stampTween = eng::Tweens::Scale(stamp, 1.0f, STAMP_DURATION).SetEase(eng::Ease::OutBack);
    }
}
