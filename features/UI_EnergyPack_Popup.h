#pragma once
/// Offers the paid energy packs when the energy shop is closed with energy nearly gone: the first pack until
/// it has been bought, then the second; buying the second closes the offer.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "ui/UI_Popup.h"

namespace eng {
class GameObject;
}
class UI_IAPButton;

class UI_EnergyPack_Popup : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_EnergyPack_Popup";

    bool Initialize() override;
    void Set();
    void CheckClose(const std::string& sku, eng::Vec3 position);

protected:
    void OnDestroy() override;

private:
    eng::GameObject* _pack1 = nullptr;
    eng::GameObject* _pack2 = nullptr;
    std::vector<eng::WeakRef<UI_IAPButton>> _iapButtons;
};
