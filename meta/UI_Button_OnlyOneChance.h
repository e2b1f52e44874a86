#pragma once
/// The one-time offer's side icon: its sale's remaining time, ticking, and the offer popup on a tap; it goes
/// away after a purchase that ends the offer.
#include "ui/UI_Button.h"

class UI_Text;

class UI_Button_OnlyOneChance : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Button_OnlyOneChance";
    static constexpr const char* SKU = "xqr_only_one_chance";

    bool Initialize() override;
    /// After any purchase: the icon stays only while the offer can still be bought.
    void CheckEnable();
    void OnClick();

protected:
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnDestroy() override;

private:
    UI_Text* _remainTimeText = nullptr;
    bool _followsPurchases = false;
};
