#pragma once
/// The shop: diamonds and packages for real money and a few free diamonds for rewarded ads, on two tabs (the
/// main goods, and the limited goods).
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "ui/UI_Popup.h"

namespace eng {
class Transform;
}
class UI_IAPButton;
class UI_Shop_FreeDia;
class UI_Shop_Packages;
class UI_Shop_LimitedGoods;
class UI_ToggleGroup;

class UI_Shop : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Shop";

    enum class ShopType { FreeDia = 0, Packages = 1, DiaPackages = 2, LimitedGoods = 3 };

    bool Initialize() override;
    /// Refreshes every block and button and shows the tab (0 the main goods, 1 the limited goods).
    void Set(int idx);
    /// The limited goods on tab 1, every other block on tab 0.
    void SwitchMenu(int idx);
    /// Counts the opening.
    void OnOpenComplete() override;

protected:
    void OnDestroy() override;

private:
    UI_Shop_FreeDia* _freeDia = nullptr;
    UI_Shop_Packages* _packages = nullptr;
    eng::Transform* _diaPackages = nullptr;
    UI_Shop_LimitedGoods* _limitedGoods = nullptr;
    std::vector<eng::WeakRef<UI_IAPButton>> _iapButtons;
    UI_ToggleGroup* _toggleGroup = nullptr;
    std::map<ShopType, eng::Transform*> _mappingTransforms;
};
