#pragma once
/// Asks the player to confirm a purchase (the desktop's modal with Buy and Cancel).
#include <functional>
#include <string>

namespace sdk {

/// `done` follows once, later, on the main thread: true for Buy, false for Cancel.
class IPurchasePresenter {
public:
    virtual ~IPurchasePresenter() = default;
    virtual void Confirm(const std::string& title, const std::string& priceText,
                         std::function<void(bool buy)> done) = 0;
};

} // namespace sdk
