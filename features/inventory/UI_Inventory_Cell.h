#pragma once
/// One cell of the inventory grid: a stored item (tap takes it out, the info button explains it), an empty
/// slot, or one of the two cells that add a slot, for diamonds or for rewarded ads.
#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/UI.h"

namespace eng {
class GameObject;
}
class InventoryData;
class UI_Button;
class UI_Image;
class UI_InfoButton;
class UI_Text;

enum class CellType : int { None = 0, Ad = 1, Dia = 2 };

class UI_Inventory_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Inventory_Cell";
    /// Ad placement and reward name of the ad expansion.
    static constexpr const char* PLACEMENT_KEY = "inventory";
    /// Ads watched towards the next ad slot (SimplePrefs, 64-bit).
    static constexpr const char* AD_COUNT_KEY = "inventory_ad_count";

    bool Initialize() override;
    void Set(CellType type, std::shared_ptr<InventoryData> data = {});
    /// "te_inventory_slot_expand" for the expansion just made (the capacity already raised).
    static void SendEvent(std::string_view expandType, int64_t amount);

    CellType Type() const { return _type; }
    const std::shared_ptr<InventoryData>& Data() const { return _data; }
    UI_Button* ItemButton() const { return _itemButton; }
    UI_Button* AdButton() const { return _adButton; }
    UI_Button* DiaButton() const { return _diaButton; }
    UI_Text* AdCountText() const { return _adCountText; }
    UI_Text* DiaCountText() const { return _diaCountText; }

    void OnClickItem();
    void OnClickDia();
    void OnClickAd();

private:
    UI_Button* _itemButton = nullptr;
    UI_Text* _levelText = nullptr;
    eng::GameObject* _highestLevel = nullptr;
    UI_InfoButton* _infoButton = nullptr;
    UI_Button* _adButton = nullptr;
    UI_Text* _adCountText = nullptr;
    UI_Image* _adFillImage = nullptr;
    UI_Button* _diaButton = nullptr;
    UI_Text* _diaCountText = nullptr;
    eng::GameObject* _trItem = nullptr;
    eng::GameObject* _trPurchase = nullptr;
    std::shared_ptr<InventoryData> _data;
    CellType _type = CellType::None;
    /// What the cell offered when it was drawn.
    int64_t _diaPrice = 0;
    int64_t _adsNeeded = 0;
};
