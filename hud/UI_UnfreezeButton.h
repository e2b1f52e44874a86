/*
 * Declares a button that observes its item without owning it and works out the diamond price on
 * request instead of storing it.
 */
#pragma once
/// The button that frees a frozen item for diamonds.
#include <cstdint>
#include <memory>
#include <string_view>

#include "hud/UI_ItemActionButton.h"

class ItemNormal;

class UI_UnfreezeButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnfreezeButton";
    bool Initialize() override;
    void Set(ItemNormal* item);
    void OnButton() override;
    int64_t GetDiaQty() const;

private:
    UI_Text* _qtyText = nullptr;
    std::weak_ptr<Item> _item;
};
