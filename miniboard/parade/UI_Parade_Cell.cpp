/*
 * Shows one cell of a reward track and handles its claim. Set puts state, rewards and button in
 * place and runs again when the track refreshes; OnClaim books the rewards with the data manager,
 * reports them and raises the event through which the track moves on. Place must come before a
 * claim, because a cell without a track never counts as the current one.
 */
#include "miniboard/parade/UI_Parade_Cell.h"

#include "data/DataManager.h"
#include "data/ParadeCellProperty.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "features/RewardOrigin.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "miniboard/parade/UI_Parade_Body.h"
#include "miniboard/purchases/MiniBoardPurchases.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"

bool UI_Parade_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* items = Extensions::FindChild(go, "Items")) _rewardRoot = &items->GetTransform();
    _claimButton = Extensions::FindChild<UI_Button>(go, "button_Claim");
    _claimedDim = Extensions::FindChild(go, "claimed_dim");
    return true;
}

void UI_Parade_Cell::Place(UI_Parade_Body* body, int position) {
    _body = body;
    _position = position;
}

bool UI_Parade_Cell::IsCurrent() const {
    // The stored state dates from the last Set, while the track's progress is read live; both must
    // agree, so a cell not yet refreshed after a move takes no second claim.
    return _state == CellState::Ready && _body && _body->Progress() == _position;
}

void UI_Parade_Cell::Set(CellState state, std::shared_ptr<const ParadeCellProperty> property,
                         const std::string& key) {
    Initialize();
    _key = key;
    _property = std::move(property);
    _state = state;
    if (_claimedDim) _claimedDim->SetActive(state == CellState::Claimed);
    if (_claimButton) {
        _claimButton->SetActive(state == CellState::Ready, true);
        // OnClaim is virtual, so a paid cell's button starts its purchase instead.
        _claimButton->SetEvent(this, &UI_Parade_Cell::OnClaim);
    }
    if (!_property) return;
    _rewardCells = GenerateCellsFromData().GenerateUI<RewardItem, RewardItemCell>(
        _property->rewards, _rewardRoot,
        [](const RewardItem& reward, RewardItemCell* cell) { cell->Set(reward); });
    if (_rewardRoot)
        if (auto* rect = _rewardRoot->GetGameObject()->GetComponent<eng::RectTransform>())
            eng::LayoutRebuilder::ForceRebuild(rect);
}

void UI_Parade_Cell::OnClaim() {
    if (!_property || _rewardCells.empty()) return;
    // A cell the track has not reached, or has passed, takes no claim (a stale button, a second tap).
    if (!IsCurrent()) return;
    DataManager* data = Main::Data();
    std::vector<RewardItem> booked;
    for (RewardItemCell* cell : _rewardCells) {
        const RewardItem& reward = cell->Reward();
        // A reward that could not be booked is left out of both the flight and the report.
        if (!data || !data->AddRewardItem(reward)) continue;
        booked.push_back(reward);
        ItemCollector::Collect(reward, RewardOrigin::Of(cell), true);
    }
    // Reported before the event is raised, as the track answers it by setting this cell again,
    // which generates the reward cells anew.
    MiniBoardPurchases::SendParadeClaimed(_key, *_property, booked);
    onCellClaimed.Raise();
}
