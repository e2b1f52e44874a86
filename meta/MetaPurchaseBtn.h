#pragma once
/// The gold button standing on a decoration spot not bought yet: shows the price and buys the spot.
#include <cstdint>

#include "frame/assets/Entity.h"

class CurrencyPrefs;
class MetaDecoItem;
class UI_Button;
class UI_Text;

/// A pooled world-space button under the spot's view; every button of the built chapter sits in the
/// decoration screen's list, which hides and shows them together.
class MetaPurchaseBtn : public Entity {
public:
    static constexpr const char* TYPE_NAME = "MetaPurchaseBtn";
    static constexpr const char* PRESS_BUTTON = "button_Search";
    static constexpr const char* PRICE_TEXT = "text_Price";
    static constexpr const char* GOLD_USE_EVENT = "te_gold_use";
    static constexpr const char* GOLD_USE_PURPOSE = "purchase_magnifier";

    bool Initialize() override;
    /// Binds the spot: price, click handler, and a place in the screen's button list.
    void Set(MetaDecoItem* decoItem);
    /// Back to the pool: click handler and list place dropped.
    void OnRelease() override;
    /// The purchase: gold spent through the ledger (the low-gold popup and nothing else when short), the
    /// spot's purchase started, the button hidden, the gold use reported. A spot already bought or being
    /// bought spends nothing.
    void OnClickButton();

    MetaDecoItem* DecoItem() const { return _decoItem; }
    UI_Button* PressButton() const { return _pressButton; }
    UI_Text* PriceText() const { return _priceText; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void RemoveFromScreen();

    MetaDecoItem* _decoItem = nullptr;
    UI_Text* _priceText = nullptr;
    UI_Button* _pressButton = nullptr;
    CurrencyPrefs* _prefs = nullptr;
};
