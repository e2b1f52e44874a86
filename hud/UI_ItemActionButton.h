#pragma once
/// Base of the bottom bar's action buttons for the selected board item: the whole button is the click
/// target, and the shared steps of a tap (paying diamonds, the ad record, the bar's redraw) live here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/UI_Button.h"

class Item;
class UI_Text;

/// OnButton is the tap, so subclasses replace it.
class UI_ItemActionButton : public UI_Button {
public:
    bool Initialize() override;
    virtual void OnButton() {}

protected:
    /// The item's analytics id, empty without localization.
    static std::string ItemId(const Item& item);
    static std::string GeneralText(std::string_view key);
    /// Makes the bottom bar draw its buttons again.
    static void Redraw();
    /// Spends the price (0 always succeeds and spends nothing) and reports the use; false when the balance is
    /// short (the data manager then offers the shop). amount64: the amount is reported as a 64-bit number.
    static bool PayDia(int64_t price, const char* purpose, const Item& item, bool amount64);
    /// The ad-analytics record of the rewarded ad about to be shown.
    static void PutAdRecord(const char* placement, const std::string& rewardType, int64_t amount);
    static void SetTextIf(UI_Text* text, std::string value);
    /// The kept item as a T, while it lives.
    template <class T> static T* Kept(const std::weak_ptr<Item>& item) {
        return dynamic_cast<T*>(item.lock().get());
    }

private:
    void OnClick() { OnButton(); }
};
