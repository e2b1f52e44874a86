#pragma once
/// One product's purchase history inside the purchase record. Texts are none (not even empty) until the
/// record fills them.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {
template <class T> class NrbfClass;
}

class PurchaseInfo {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<PurchaseInfo>& NrbfDescribe();

    const std::optional<std::string>& ProductID() const { return _productID; }
    void SetProductID(std::optional<std::string> value) { _productID = std::move(value); }
    const std::optional<std::string>& TransactionID() const { return _transactionID; }
    void SetTransactionID(std::optional<std::string> value) { _transactionID = std::move(value); }
    const std::optional<std::string>& PurchaseDate() const { return _purchaseDate; }
    void SetPurchaseDate(std::optional<std::string> value) { _purchaseDate = std::move(value); }
    const std::optional<std::string>& CancelDate() const { return _canacelDate; }
    void SetCancelDate(std::optional<std::string> value) { _canacelDate = std::move(value); }
    const std::optional<std::string>& FirstPurchaseDate() const { return _firstPurchaseDate; }
    void SetFirstPurchaseDate(std::optional<std::string> value) { _firstPurchaseDate = std::move(value); }
    const std::optional<std::string>& LastPurchaseDate() const { return _lastPurchaseDate; }
    void SetLastPurchaseDate(std::optional<std::string> value) { _lastPurchaseDate = std::move(value); }
    int32_t PurchaseCount() const { return _purchaseCount; }
    void SetPurchaseCount(int32_t value) { _purchaseCount = value; }

private:
    std::optional<std::string> _productID;
    std::optional<std::string> _transactionID;
    std::optional<std::string> _purchaseDate;
    /// Spelled so in the save files.
    std::optional<std::string> _canacelDate;
    std::optional<std::string> _firstPurchaseDate;
    std::optional<std::string> _lastPurchaseDate;
    int32_t _purchaseCount = 0;
};
