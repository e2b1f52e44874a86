#pragma once
/// The save record of paid purchases: one history entry per product, the totals, timed-sale starts and
/// per-offer purchase counters.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Prefs/PrefData.h"
#include "data/PurchaseInfo.h"
#include "engine/base/Decimal.h"
#include "engine/serial/NrbfClass.h"

/// Dates are UTC texts "yyyy-MM-dd HH:mm:ss"; sale starts are plain UTC ticks (0: not started).
class IAPPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "IAPPrefs";

    IAPPrefs();

    const std::vector<std::shared_ptr<PurchaseInfo>>& PurchaseInfos() const { return _purchaseInfos; }
    /// The index by product id (a later entry of the same id wins), built on first use.
    const std::map<std::string, std::shared_ptr<PurchaseInfo>>& PurchaseMap();
    int32_t TotalPurchaseCount() const { return _totalPurchaseCount; }
    int32_t TotalPurchaseKRWPrice() const { return _totalPurchaseKRWPrice; }
    const eng::Decimal& TotalPurchaseCurrency() const { return _totalPurchaseCurrency; }

    /// Records a completed purchase (an empty id is logged and changes nothing); marks the record dirty.
    void AddPurchase(const std::string& productId, const std::string& transactionId);
    /// Sets the product's cancel date to now; marks the record dirty.
    void CancelPurchase(const std::string& productId);
    /// Null for an empty or unknown id.
    const PurchaseInfo* GetPurchaseInfo(const std::string& productId);
    int32_t GetPurchaseCount(const std::string& productId);
    std::optional<std::string> GetFirstPurchaseDate(const std::string& productId);
    std::optional<std::string> GetLastPurchaseDate(const std::string& productId);

    /// UTC ticks; an empty id is ignored.
    void SetSaleStartTime(const std::string& skuId, int64_t startTicks);
    /// 0 when the id is empty or has no start.
    int64_t GetSaleStartTime(const std::string& skuId) const;
    bool HasSaleStarted(const std::string& skuId) const { return GetSaleStartTime(skuId) != 0; }
    /// Marks the record dirty only when a start was removed.
    void ClearSaleStartTime(const std::string& skuId);

    void IncrementPurchaseCount(const std::string& skuId);
    int32_t GetCurrentPurchaseCount(const std::string& skuId) const;
    /// Sets an existing counter to 0 (marking the record dirty); creates none.
    void ResetPurchaseCount(const std::string& skuId);
    void AddPurchaseKRWPriceInfo(int32_t krwPrice);
    void AddLocalizedPrice(const eng::Decimal& price);

    /// Empty history, sale starts and counters; all totals 0.
    void Clear() override;

    static const eng::NrbfClass<IAPPrefs>& NrbfDescribe();

protected:
    /// Entries a file left null are dropped, so every stored entry is an object.
    void OnDeserialized() override;

private:
    PurchaseInfo* Find(const std::string& productId);

    std::vector<std::shared_ptr<PurchaseInfo>> _purchaseInfos;
    std::optional<std::map<std::string, std::shared_ptr<PurchaseInfo>>> _purchaseMap;
    std::map<std::string, int64_t> _saleStartTicks;
    std::map<std::string, int32_t> _currentPurchaseCount;
    int32_t _totalPurchaseCount = 0;
    int32_t _totalPurchaseKRWPrice = 0;
    eng::Decimal _totalPurchaseCurrency;
};
