#pragma once
/// The shop's package block: one energy pack and one diamond pack, the second of a kind replacing the first
/// once the first has been bought.
#include "ui/UI.h"

namespace eng {
class GameObject;
}

class UI_Shop_Packages : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Shop_Packages";

    bool Initialize() override;
    /// Shows the pack of each kind that is for sale and refreshes the visible buy buttons.
    void Set();
    void UpdateUI() { Set(); }

protected:
    void OnDestroy() override;

private:
    eng::GameObject* _energyPack01 = nullptr;
    eng::GameObject* _energyPack02 = nullptr;
    eng::GameObject* _diaPack01 = nullptr;
    eng::GameObject* _diaPack02 = nullptr;
};
