#pragma once
/// One reward in a list: its icon, its quantity and, for board items, a button that opens the item's
/// information.
#include <array>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "frame/types/RewardItem.h"
#include "ui/UI.h"

class UI_Image;
class UI_Text;
class UI_InfoButton;

class RewardItemCell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "RewardItemCell";
    static constexpr std::string_view ICON = "icon";
    static constexpr std::string_view QTY = "qty";
    static constexpr std::string_view INFO_BUTTON = "button_Info";

    bool Initialize() override;
    /// Shows the reward; a failure is logged, never thrown.
    void Set(const RewardItem& reward);
    const RewardItem& Reward() const { return _rewardItem; }
    /// Replaces the quantity text (mission progress "{0} / {1}").
    void SetQtyText(std::string text);
    void SetIconColor(eng::Color color);

    /// Template setting: quantities read "+25" when true, "25" when false.
    bool isPlusExist = true;

private:
    UI_Image* _icon = nullptr;
    UI_Text* _qtyText = nullptr;
    UI_InfoButton* _infoButton = nullptr;
    RewardItem _rewardItem;
};
