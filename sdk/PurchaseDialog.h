#pragma once
/// The desktop purchase confirmation: a modal above everything with the product's title and price, Buy and
/// Cancel.
#include "engine/core/Object.h"
#include "sdk/PurchasePresenter.h"

namespace eng {
class GameObject;
}

namespace sdk {

/// The dialog's objects are "PurchaseDialog/panel_Purchase/{panel_Text/{text_Title, text_Price}, button_Buy,
/// button_Cancel}". A second confirmation while one is open, and a dialog destroyed before a button was
/// pressed, are answered Cancel on the next frame. Main thread only.
class PurchaseDialog final : public IPurchasePresenter {
public:
    PurchaseDialog() = default;
    /// Closes an open dialog; its confirmation is answered Cancel.
    ~PurchaseDialog() override;
    PurchaseDialog(const PurchaseDialog&) = delete;
    PurchaseDialog& operator=(const PurchaseDialog&) = delete;

    void Confirm(const std::string& title, const std::string& priceText,
                 std::function<void(bool buy)> done) override;

    bool IsOpen() const { return _root.IsUsable(); }
    eng::GameObject* Root() const { return _root.Get(); }

private:
    eng::WeakRef<eng::GameObject> _root;
};

} // namespace sdk
