/*
 * Declares two item action buttons of the same shape: Set picks the item and draws it, and
 * OnButton later acts on the item still bound.
 */
#pragma once
/// The buttons that collect the selected consumable and hand the selected customer-quest item in.
#include <memory>
#include <string_view>

#include "hud/UI_ItemActionButton.h"

class ItemConsume;
class ItemCustomerQuest;
class UI_Image;

class UI_GetConsumableButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GetConsumableButton";
    bool Initialize() override;
    void Set(ItemConsume* item);
    void OnButton() override;

private:
    UI_Image* _iconImage = nullptr;
    UI_Text* _qtyText = nullptr;
    // Weak, so the button doesn't keep an item alive once the board drops it; an expired item
    // counts as none.
    std::weak_ptr<Item> _item;
};

class UI_GetCustomerQuestButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GetCustomerQuestButton";
    bool Initialize() override;
    void Set(ItemCustomerQuest* item);
    void OnButton() override;

private:
    UI_Image* _iconImage = nullptr;
    std::weak_ptr<Item> _item;
};
