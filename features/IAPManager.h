#pragma once
/// Knows every paid product: the catalogue of what each grants, the sale rules of timed offers, and the
/// bookkeeping and analytics of purchases. Purchases are granted through its dispatcher, keyed by the store's
/// transaction, and recorded in IAPPrefs.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Math.h"
#include "engine/core/Event.h"
#include "features/IAPCatalogItem.h"
#include "features/IAPProductConfig.h"
#include "features/PurchaseDispatcher.h"
#include "frame/managers/ContentManager.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/TimeSpan.h"
#include "services/store/IAPCallback.h"

class IAPPrefs;

/// Main thread only; the store's callbacks and the buy buttons' announcements arrive on the frame loop.
class IAPManager : public ContentManager {
public:
    /// Reported as "store_platform".
    static constexpr const char* STORE_PLATFORM = "google";
    /// Seconds the purchase overlay may stay up without an answer from the store.
    static constexpr double LOADING_TIMEOUT = 60.0;

    IAPManager();
    ~IAPManager() override;

    /// First call only: takes IAPPrefs, builds the catalogue and the sale rules, listens to the store and the
    /// buy buttons, connects the feature popups to their openers, then starts the store.
    bool Initialize() override;

    /// Stores the rule under its sku, replacing an earlier one; a missing rule or sku is logged.
    void AddProductConfig(std::shared_ptr<IAPProductConfig> config);
    const IAPProductConfig* GetProductConfig(const std::string& skuId) const;

    /// Not resting, its sale (when started) still running, purchases left in the cycle and, unless
    /// skipCondition, its conditions met. False with a warning for a sku without a rule.
    bool IsProductAvailable(const std::string& skuId, bool skipCondition);
    /// Resting: its sale has ended and the rest since the sale start has not; a rest found over resets the
    /// product and its linked products.
    bool IsOnCooldown(const std::string& skuId, const IAPProductConfig& config);
    /// The sale has started and has not ended.
    bool IsSaleActive(const std::string& skuId, const IAPProductConfig& config) const;
    bool CanPurchaseMore(const std::string& skuId, const IAPProductConfig& config) const;
    /// Every condition met, in order; true without conditions.
    bool CheckConditions(const std::string& skuId, const IAPProductConfig& config) const;
    /// False when the sku has no rule.
    bool CheckConditions(const std::string& skuId) const;
    /// Starts the sale clock of the sku, once.
    void StartSale(const std::string& skuId);
    /// Its sale runs, purchases are left in the cycle and its conditions are met.
    bool CanPurchaseNow(const std::string& skuId);
    /// Time left in the running sale; zero when none runs.
    TimeSpan GetRemainingSaleTime(const std::string& skuId) const;
    /// One more purchase in the sku's cycle.
    void OnPurchased(const std::string& skuId);
    int GetCurrentPurchaseCount(const std::string& skuId) const;

    /// "te_iap_purchase_start" for a catalogue product the store knows; counts the attempt.
    void SendIAPTryEvent(const std::string& skuId);
    /// Replaces the extra rewards the analytics report for the sku (nothing for an unknown sku).
    void UpdateExtraReward(const std::string& skuId, std::vector<RewardItem> extraRewards);
    static int64_t GetDiaCount(const std::vector<RewardItem>& rewards);

    /// The first catalogue row of the sku, or null.
    const IAPCatalogItem* FindCatalogItem(const std::string& skuId) const;
    const std::vector<IAPCatalogItem>& Catalog() const { return _catalog; }
    /// The single grant path of everything bought.
    PurchaseDispatcher& Dispatcher() { return _dispatcher; }

    /// The store completed a purchase: grants it once per transaction, records it, reports it.
    void OnPurchaseCompletedWithArgs(const sdk::PurchaseRecord& purchase);
    void OnPurchaseFailed(const std::string& skuId, sdk::PurchaseFailureReason reason);
    /// The purchase overlay; the store's product id and flag are not needed.
    void OnShowLoading(const std::string& skuId);
    void OnHideLoading(const std::string& skuId, bool completed);
    /// The buy button that started the purchase announces it: the rewards fly from its position.
    void OnPurchaseCompletedButton(const std::string& skuId, eng::Vec3 startPosition);

    /// Raised once, just before the player's first purchase is recorded.
    eng::Event<> OnFirstPurchased;

private:
    void InitializeCatalog();
    void InitializeProductConfigs();
    IAPProductConfig* FindConfig(const std::string& skuId);
    /// Minutes since the sku's sale start; none when its sale has not started.
    std::optional<double> MinutesSinceSaleStart(const std::string& skuId) const;
    void ResetProduct(const IAPProductConfig& config);
    /// "product_id", the category and the store's price and currency of a catalogue product the store knows;
    /// none otherwise (or without analytics).
    std::optional<eng::Json> ProductProperties(const std::string& skuId, const char* typeKey,
                                               const char* currencyKey) const;
    void Record(const sdk::PurchaseRecord& purchase);
    void SendPurchaseCompleteEvent(const sdk::PurchaseRecord& purchase, const IAPCatalogItem& item);
    std::vector<RewardItem> ReportedRewards(const IAPCatalogItem& item,
                                            const std::string& transactionId) const;
    void HideLoading();

    std::map<std::string, std::shared_ptr<IAPProductConfig>> _productConfigs;
    std::vector<IAPCatalogItem> _catalog;
    IAPPrefs* _prefs = nullptr;
    int _attemptCount = 0;
    PurchaseDispatcher _dispatcher;
    /// The purchase overlay is up; every end of a purchase and the time-out take it down.
    bool _loadingShown = false;
    uint64_t _loadingShowing = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
