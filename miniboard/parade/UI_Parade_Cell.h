#pragma once
/// A free or ad cell of a reward track: its rewards, a claim button that takes only the track's current
/// cell, and a dim once claimed. An ad cell claims like a free one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "miniboard/parade/CellState.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
class Transform;
} // namespace eng
class ParadeCellProperty;
class RewardItemCell;
class UI_Button;
class UI_Parade_Body;

class UI_Parade_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Parade_Cell";

    bool Initialize() override;
    /// The track and the cell's position in it: a claim asks the track whether this is its current cell.
    void Place(UI_Parade_Body* body, int position);
    virtual void Set(CellState state, std::shared_ptr<const ParadeCellProperty> property,
                     const std::string& key);
    /// Grants the rewards, reports the claim and raises onCellClaimed; only for the track's current cell.
    virtual void OnClaim();

    CellState State() const { return _state; }
    const ParadeCellProperty* Property() const { return _property.get(); }
    UI_Button* ClaimButton() const { return _claimButton; }

    /// Raised after a claim.
    eng::Event<> onCellClaimed;

protected:
    /// The track is at this cell.
    bool IsCurrent() const;

    eng::Transform* _rewardRoot = nullptr;
    UI_Button* _claimButton = nullptr;
    eng::GameObject* _claimedDim = nullptr;
    std::vector<RewardItemCell*> _rewardCells;
    std::string _key;
    std::shared_ptr<const ParadeCellProperty> _property;
    CellState _state = CellState::Lock;
    UI_Parade_Body* _body = nullptr;
    int _position = -1;
};
