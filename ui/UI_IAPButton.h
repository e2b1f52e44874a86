#pragma once
/// The buy button of one store product: shows the store's price, starts the purchase when tapped, and when
/// the store reports the purchase complete announces, once, which button it belongs to and where that button
/// is on screen.
#include <map>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/UI_Button.h"

class UI_Text;

/// Several buttons may show one product at once (the shop with an offer over it); the button armed last
/// answers the store's completion. Main thread only.
class UI_IAPButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_IAPButton";
    static constexpr std::string_view PRICE = "text_Price";

    /// The product and the screen point (pixels) of the button that answered the store's completion.
    static inline eng::Event<const std::string&, eng::Vec3> OnPurchaseComplete;
    /// For each product, the button that answers its completion (held weakly: a button gone without its
    /// destroy hook, as at the end of a run, counts as no entry).
    static std::map<std::string, eng::WeakRef<UI_IAPButton>>& LastEnabledButton();

    bool Initialize() override;
    /// Arms the button for the product (an empty sku keeps the one it has) and shows its price.
    void Set(const std::string& skuId = {});
    /// The store's price text, or no label while the store is not ready.
    void UpdateUI();
    void SetLastEnabledButton();
    bool IsLastEnableButton() const;
    void RemoveLastEnabled();
    void OnButtonPurchase();
    void OnPurchaseCompleted(const std::string& skuId);

    const std::string& SkuId() const { return _skuId; }
    /// The product set in the template.
    void SetSkuId(std::string skuId) { _skuId = std::move(skuId); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string _skuId;
    double _enableTime = 0;
    UI_Text* _txtCost = nullptr;
};
