#pragma once
/// The buttons that sell the selected item for its gold and take the sold item back.
#include <memory>
#include <string_view>

#include "hud/UI_ItemActionButton.h"

class UI_SellButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_SellButton";
    bool Initialize() override;
    void Set(Item* item);
    void OnButton() override;

protected:
    void OnDisable() override;

private:
    UI_Text* _qtyText = nullptr;
    std::weak_ptr<Item> _item;
};

class UI_ReturnButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ReturnButton";
    void OnButton() override;
};
