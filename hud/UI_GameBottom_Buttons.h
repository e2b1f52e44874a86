#pragma once
/// The bottom bar's action buttons: shows the one or two that fit the selected item and hands it to them.
#include <vector>

#include "hud/GameBottomRules.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
}
class Item;
class ItemConsume;
class ItemCustomerQuest;
class ItemMagicTool;
class ItemNormal;
class ItemOrigin;
class UI_Button;
class UI_ChargeButton_Ad;
class UI_ChargeButton_Dia;
class UI_GetConsumableButton;
class UI_GetCustomerQuestButton;
class UI_RemoveBubbleButton;
class UI_ReturnButton;
class UI_SellButton;
class UI_UnfreezeButton;
class UI_UnlockBubble_Ad;
class UI_UnlockBubble_Dia;
class UI_UnlockOriginButton;
class UI_UnlockOriginButton_Ad;
class UI_UnlockOriginButton_Dia;

/// Each button sits in a parent object of its own: showing a button shows its parent. The spacer shows
/// next to a single button.
class UI_GameBottom_Buttons : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GameBottom_Buttons";

    bool Initialize() override;
    void SetNormal(ItemNormal* item);
    void SetBubble(Item* item);
    void SetOrigin(ItemOrigin* item);
    void SetMagicTool(ItemMagicTool* item);
    void SetConsumable(ItemConsume* item);
    void SetCustomerQuest(ItemCustomerQuest* item);
    void DisposeAll();

    UI_UnlockBubble_Dia* BubbleDiaButton() const { return _unlockBubbleButton; }
    /// What the bar knows of an item and the board, for the button choice.
    static BottomItemFacts FactsOf(Item& item);
    /// The parent object a button is shown and hidden by; null when the set lacks it.
    eng::GameObject* Holder(BottomButton button) const;
    bool SpaceShown() const;

private:
    void Show(Item& item, const BottomChoice& choice);

    eng::GameObject* _space = nullptr;
    UI_SellButton* _sellButton = nullptr;
    UI_ReturnButton* _returnButton = nullptr;
    UI_UnlockOriginButton* _unlockButton = nullptr;
    UI_UnlockOriginButton_Dia* _unlockDiaButton = nullptr;
    UI_UnlockOriginButton_Ad* _unlockAdButton = nullptr;
    UI_ChargeButton_Dia* _chargeDiaButton = nullptr;
    UI_ChargeButton_Ad* _chargeAdButton = nullptr;
    UI_UnfreezeButton* _unfreezeButton = nullptr;
    UI_RemoveBubbleButton* _removeBubbleButton = nullptr;
    UI_UnlockBubble_Dia* _unlockBubbleButton = nullptr;
    UI_UnlockBubble_Ad* _unlockBubbleAdButton = nullptr;
    UI_GetConsumableButton* _getConsumableButtonButton = nullptr;
    UI_GetCustomerQuestButton* _getCustomerButtonButton = nullptr;
    std::vector<UI_Button*> _allButtons;
};
