/*
 * Fills a reward cell from a RewardItem. Each setter initialises the cell first, so it can be used
 * before its first activation, and skips parts that the template lacks.
 */
#include "ui/RewardItemCell.h"

#include <exception>
#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/assets/GameResLoader.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Image.h"
#include "ui/UI_InfoButton.h"
#include "ui/UI_Text.h"

bool RewardItemCell::Initialize() {
    if (!UI::Initialize()) return false;
    _icon = Utilities::FindChild<UI_Image>(this, ICON);
    _qtyText = Utilities::FindChild<UI_Text>(this, QTY);
    _infoButton = Utilities::FindChild<UI_InfoButton>(this, INFO_BUTTON);
    return true;
}

void RewardItemCell::Set(const RewardItem& reward) {
    Initialize();
    _rewardItem = reward;
    try {
        if (_icon) _icon->SetSprite(GameResLoader::Item(reward));
        if (_qtyText) {
            // A quantity of zero or less shows no text, so a reward without a count does not read
            // "+0".
            if (reward.qty <= 0)
                _qtyText->SetText("");
            else
                _qtyText->SetText(isPlusExist ? fmt::format("+{}", reward.qty)
                                              : fmt::format("{}", reward.qty));
        }
        if (_infoButton) {
            // The button is switched both ways because a cell may be set again: a board item's
            // button must not stay on for the next reward.
            const bool boardItem = reward.rewardType == RewardType::BoardItem;
            _infoButton->GetGameObject()->SetActive(boardItem);
            if (boardItem) _infoButton->Set(reward.group, reward.value);
        }
    } catch (const std::exception& e) {
        // An exception ends the filling here; parts not yet reached keep their former content.
        eng::Log::Error(e.what());
    }
}

void RewardItemCell::SetQtyText(std::string text) {
    Initialize();
    if (_qtyText) _qtyText->SetText(std::move(text));
}

void RewardItemCell::SetIconColor(eng::Color color) {
    Initialize();
    if (_icon) _icon->SetColor(color);
}
