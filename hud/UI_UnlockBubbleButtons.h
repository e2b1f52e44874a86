#pragma once
/// The buttons for a bubble on the board: open it (for diamonds, free during the bubble guide, or for a
/// rewarded ad) or discard it for a diamond.
#include <cstdint>
#include <memory>
#include <string_view>

#include "hud/UI_ItemActionButton.h"

/// Opens a bubble: the item becomes ordinary, with its sound and burst.
class UI_UnlockBubble : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockBubble";
    virtual void Set(Item* item);
    void OnButton() override;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
    /// The kept item while it is still a bubble.
    Item* BubbleItem() const;
    UI_Text* _leftTimeText = nullptr;
    std::weak_ptr<Item> _item;
};

class UI_UnlockBubble_Dia : public UI_UnlockBubble {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockBubble_Dia";
    bool Initialize() override;
    void Set(Item* item) override;
    void OnButton() override;
    /// Free mode until the next Set or a successful tap: price 0, "btn_free".
    void SetFree();
    void ClickButton() { OnButton(); }
    int64_t GetBubbleCost() const;
    bool IsFreeMode() const { return _isFreeMode; }

private:
    void RefreshQty();
    UI_Text* _qtyText = nullptr;
    bool _isFreeMode = false;
};

class UI_UnlockBubble_Ad : public UI_UnlockBubble {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockBubble_Ad";
    static constexpr const char* PLACEMENT_KEY = "unlock_bubble";
    bool Initialize() override;
    void OnButton() override;
};

/// Discards a bubble for one diamond after a confirmation: the board bursts it soon after.
class UI_RemoveBubbleButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_RemoveBubbleButton";
    void Set(Item* item);
    void OnButton() override;
    void OnConfirm();
    void OnCancel() {}

private:
    std::weak_ptr<Item> _item;
};
