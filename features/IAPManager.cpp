/*
 * Holds the product catalogue and the timed-sale rules, and carries a store purchase from its
 * callback to the granted rewards, the saved records and the analytics. The phase of a sale is not
 * stored: the prefs keep a start time and a purchase count, and each query works out from the
 * current time whether a product is on sale, resting or ready again. Initialize must run first, as
 * it fills the tables and subscribes the handlers. A completed purchase passes through the
 * dispatcher's Grant and then Record, while a transaction already granted is only acknowledged.
 */
#include "features/IAPManager.h"

#include "data/IAP_SKU.h"
#include "data/IAP_TYPE.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "features/FeatureServices.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "services/analytics/Analysis.h"
#include "services/store/IAP.h"
#include "services/store/IAPCallback.h"
#include "ui/UI_IAPButton.h"

namespace {

RewardItem Currency(RewardType type, int64_t qty) {
    RewardItem reward;
    reward.rewardType = type;
    reward.qty = qty;
    return reward;
}

IAPCatalogItem Row(std::string_view sku, std::string_view type, int32_t krw,
                   std::vector<RewardItem> rewards) {
    IAPCatalogItem item;
    item.SkuId = std::string(sku);
    item.ProductType = std::string(type);
    item.KRWPrice = krw;
    item.Rewards = std::move(rewards);
    return item;
}

double MinutesBetween(int64_t fromTicks, int64_t toTicks) {
    return TimeSpan(toTicks - fromTicks).TotalMinutes();
}

/// Decimals reach the analytics as JSON numbers.
sdk::Properties Number(const eng::Decimal& value) {
    return value.ToDouble();
}

EventManager* Events() {
    return Main::Event();
}

} // namespace

// The dispatcher searches the catalogue through this object at call time, so the table may be
// filled later, in InitializeCatalog. The captured pointer ties the dispatcher to this very
// instance.
IAPManager::IAPManager() : _dispatcher([this](const std::string& sku) { return FindCatalogItem(sku); }) {}

// The events are static and outlive the manager, so each handler added in Initialize must be taken
// out here, or a later event would call into a destroyed object.
IAPManager::~IAPManager() {
    UI_IAPButton::OnPurchaseComplete.Remove(this, &IAPManager::OnPurchaseCompletedButton);
    IAPCallback::OnPurchaseCompletedWithArgs.Remove(this, &IAPManager::OnPurchaseCompletedWithArgs);
    IAPCallback::OnPurchaseFailed.Remove(this, &IAPManager::OnPurchaseFailed);
    IAPCallback::OnShowLoading.Remove(this, &IAPManager::OnShowLoading);
    IAPCallback::OnHideLoading.Remove(this, &IAPManager::OnHideLoading);
}

bool IAPManager::Initialize() {
    if (!ContentManager::Initialize()) return false;
    _prefs = Prefs::Get<IAPPrefs>();
    InitializeCatalog();
    InitializeProductConfigs();
    // Each handler is removed before it is added, so a second Initialize leaves one subscription;
    // with two, one event would run the handler twice.
    UI_IAPButton::OnPurchaseComplete.Remove(this, &IAPManager::OnPurchaseCompletedButton);
    UI_IAPButton::OnPurchaseComplete.Add(this, &IAPManager::OnPurchaseCompletedButton);
    IAPCallback::OnPurchaseCompletedWithArgs.Remove(this, &IAPManager::OnPurchaseCompletedWithArgs);
    IAPCallback::OnPurchaseCompletedWithArgs.Add(this, &IAPManager::OnPurchaseCompletedWithArgs);
    IAPCallback::OnPurchaseFailed.Remove(this, &IAPManager::OnPurchaseFailed);
    IAPCallback::OnPurchaseFailed.Add(this, &IAPManager::OnPurchaseFailed);
    IAPCallback::OnShowLoading.Remove(this, &IAPManager::OnShowLoading);
    IAPCallback::OnShowLoading.Add(this, &IAPManager::OnShowLoading);
    IAPCallback::OnHideLoading.Remove(this, &IAPManager::OnHideLoading);
    IAPCallback::OnHideLoading.Add(this, &IAPManager::OnHideLoading);
    FeatureServices::Connect();
    // Started only now, so purchases an earlier run left unfinished are delivered to the listeners above.
    IAP::Initialize();
    return true;
}

void IAPManager::InitializeCatalog() {
    using T = IAP_TYPE;
    using S = IAP_SKU;
    const auto dia = [](int64_t q) { return Currency(RewardType::Dia, q); };
    const auto energy = [](int64_t q) { return Currency(RewardType::Energy, q); };
    // Assigning the whole table replaces the rows, so pointers from FindCatalogItem and extras set
    // by UpdateExtraReward do not survive another Initialize.
    _catalog = {
        Row(S::DIA_PRODUCT_1, T::DIA_PRODUCTS, 1100, {dia(110)}),
        Row(S::DIA_PRODUCT_2, T::DIA_PRODUCTS, 5500, {dia(578)}),
        Row(S::DIA_PRODUCT_3, T::DIA_PRODUCTS, 12000, {dia(1210)}),
        Row(S::DIA_PRODUCT_4, T::DIA_PRODUCTS, 39000, {dia(3795)}),
        Row(S::DIA_PRODUCT_5, T::DIA_PRODUCTS, 55000, {dia(6600)}),
        Row(S::DIA_PRODUCT_6, T::DIA_PRODUCTS, 110000, {dia(13750)}),
        Row(S::ENERGY_PACK_01, T::ENERGY_PACKAGE, 2900, {energy(600), dia(300)}),
        Row(S::ENERGY_PACK_02, T::ENERGY_PACKAGE, 4400, {energy(500), dia(250)}),
        Row(S::DIA_PACK_01, T::DIA_PACKAGE, 4500, {dia(900), energy(100)}),
        Row(S::DIA_PACK_02, T::DIA_PACKAGE, 6500, {dia(730), energy(50)}),
        Row(S::PASS_LEVEL, T::PASS, 16000, {}),
        Row(S::PASS_MERGE, T::PASS, 9900, {}),
        Row(S::PASS_ORDER, T::PASS, 16000, {}),
        Row(S::PKG_ONLY_ONE_CHANCE, T::SHORTAGE_IAP, 1100, {dia(600)}),
        Row(S::MINI_DIA_PKG, T::MINIBOARD_PACKAGE, 4900, {}),
        Row(S::MINI_ENERGY_PKG, T::MINIBOARD_PACKAGE, 7900, {}),
        Row(S::MINI_FESTIVAL_1, T::MINIBOARD_PACKAGE, 2900, {}),
        Row(S::MINI_FESTIVAL_2, T::MINIBOARD_PACKAGE, 5500, {}),
        Row(S::MINI_FESTIVAL_3, T::MINIBOARD_PACKAGE, 11000, {}),
        Row(S::MINI_FESTIVAL_4, T::MINIBOARD_PACKAGE, 39000, {}),
        Row(S::MINI_FESTIVAL_5, T::MINIBOARD_PACKAGE, 39000, {}),
    };
}

void IAPManager::InitializeProductConfigs() {
    auto offer =
        std::make_shared<IAPProductConfig>(std::string(IAP_SKU::PKG_ONLY_ONE_CHANCE), 1440, 4320, 1, false);
    offer->AddCondition(std::make_shared<ChapterCondition>(3));
    AddProductConfig(std::move(offer));
}

// A config without a sku is refused, as the sku is its key in the map; a second config for the
// same sku replaces the first.
void IAPManager::AddProductConfig(std::shared_ptr<IAPProductConfig> config) {
    if (!config || config->SKUId().empty()) {
        eng::Log::Error("[IAPManager] Invalid product config");
        return;
    }
    std::string sku = config->SKUId();
    _productConfigs[sku] = std::move(config);
}

IAPProductConfig* IAPManager::FindConfig(const std::string& skuId) {
    auto it = _productConfigs.find(skuId);
    return it == _productConfigs.end() ? nullptr : it->second.get();
}

const IAPProductConfig* IAPManager::GetProductConfig(const std::string& skuId) const {
    auto it = _productConfigs.find(skuId);
    return it == _productConfigs.end() ? nullptr : it->second.get();
}

// An empty result means that no sale start is known, whether the prefs are missing or the sale has
// not begun. The clock is read on each call, so a sale can end between two queries with no event.
std::optional<double> IAPManager::MinutesSinceSaleStart(const std::string& skuId) const {
    if (!_prefs || !_prefs->HasSaleStarted(skuId)) return std::nullopt;
    return MinutesBetween(_prefs->GetSaleStartTime(skuId), eng::UtcClock::NowTicks());
}

// Tells whether the product may be offered, which includes one whose sale has not started yet.
bool IAPManager::IsProductAvailable(const std::string& skuId, bool skipCondition) {
    IAPProductConfig* config = FindConfig(skuId);
    if (!config) {
        eng::Log::WarningF("[IAPManager] Invalid product config: {}", skuId);
        return false;
    }
    // Comes first because it may reset a product whose rest is over; the checks below then read
    // the cleared start time and count.
    if (IsOnCooldown(skuId, *config)) return false;
    if (_prefs && _prefs->HasSaleStarted(skuId) && !IsSaleActive(skuId, *config)) return false;
    if (!CanPurchaseMore(skuId, *config)) return false;
    if (!skipCondition && !CheckConditions(skuId, *config)) return false;
    return true;
}

// With a sale of 60 minutes and a cooldown of 180, minute 30 is on sale, minute 90 rests, and the
// first query at minute 180 or later resets the product and returns false.
bool IAPManager::IsOnCooldown(const std::string& skuId, const IAPProductConfig& config) {
    const std::optional<double> elapsed = MinutesSinceSaleStart(skuId);
    if (!elapsed) return false;
    // The product rests between the end of its sale and the end of the rest, both counted from the start.
    if (IsSaleActive(skuId, config)) return false;
    // With no cooldown set, a product whose sale has ended does not come back.
    if (config.CooldownMinutes() <= 0) return true;
    if (*elapsed < double(config.CooldownMinutes())) return true;
    ResetProduct(config);
    return false;
}

// Clears the sale start so that StartSale works again, for linked products as well. Purchase
// counts stay unless the config asks for their reset, so a product bought up to its limit remains
// unavailable after its rest.
void IAPManager::ResetProduct(const IAPProductConfig& config) {
    if (!_prefs) return;
    const auto reset = [&](const std::string& sku) {
        _prefs->ClearSaleStartTime(sku);
        if (config.ResetCountCooldown()) _prefs->ResetPurchaseCount(sku);
    };
    reset(config.SKUId());
    if (config.LinkedSkuIds())
        for (const std::string& linked : *config.LinkedSkuIds())
            reset(linked);
}

// A duration of 0 or less is a sale without end once started. The end itself is outside: at minute
// 60 of a 60-minute sale the answer is false.
bool IAPManager::IsSaleActive(const std::string& skuId, const IAPProductConfig& config) const {
    const std::optional<double> elapsed = MinutesSinceSaleStart(skuId);
    if (!elapsed) return false;
    if (config.SaleDurationMinutes() <= 0) return true;
    return *elapsed < double(config.SaleDurationMinutes());
}

// A limit of 0 or less means no limit; with a limit of 1, count 0 passes and 1 does not.
bool IAPManager::CanPurchaseMore(const std::string& skuId, const IAPProductConfig& config) const {
    if (config.MaxPurchaseCount() <= 0) return true;
    return GetCurrentPurchaseCount(skuId) < config.MaxPurchaseCount();
}

bool IAPManager::CheckConditions(const std::string& skuId, const IAPProductConfig& config) const {
    // A null entry counts as unmet, and an empty list passes.
    for (const auto& condition : config.Conditions())
        if (!condition || !condition->IsMet()) return false;
    return true;
}

bool IAPManager::CheckConditions(const std::string& skuId) const {
    const IAPProductConfig* config = GetProductConfig(skuId);
    return config && CheckConditions(skuId, *config);
}

void IAPManager::StartSale(const std::string& skuId) {
    if (skuId.empty()) {
        eng::Log::Error("[IAPManager] Invalid sale sku id");
        return;
    }
    if (!_prefs) return;
    // A running or resting sale keeps its first start time, so repeated calls cannot prolong it;
    // after ResetProduct a new start is taken.
    if (_prefs->HasSaleStarted(skuId)) {
        eng::Log::InfoF("[IAPManager] Sale already started for {}", skuId);
        return;
    }
    _prefs->SetSaleStartTime(skuId, eng::UtcClock::NowTicks());
}

// Stricter than IsProductAvailable: the sale must have been started and still be running, and
// conditions are not skipped. It resets nothing.
bool IAPManager::CanPurchaseNow(const std::string& skuId) {
    IAPProductConfig* config = FindConfig(skuId);
    if (!config) {
        eng::Log::WarningF("[IAPManager] Invalid product config: {}", skuId);
        return false;
    }
    return IsSaleActive(skuId, *config) && CanPurchaseMore(skuId, *config) && CheckConditions(skuId, *config);
}

// Zero can mean no config, no time limit, not started or already over, so it does not by itself
// say that the sale has ended. At minute 45 of a 60-minute sale the result is 15 minutes.
TimeSpan IAPManager::GetRemainingSaleTime(const std::string& skuId) const {
    const IAPProductConfig* config = GetProductConfig(skuId);
    if (!config || config->SaleDurationMinutes() <= 0) return TimeSpan::Zero();
    const std::optional<double> elapsed = MinutesSinceSaleStart(skuId);
    if (!elapsed) return TimeSpan::Zero();
    const double remaining = double(config->SaleDurationMinutes()) - *elapsed;
    if (remaining <= 0) return TimeSpan::Zero();
    return TimeSpan(int64_t(remaining * double(eng::Calendar::TICKS_PER_MINUTE)));
}

void IAPManager::OnPurchased(const std::string& skuId) {
    if (skuId.empty()) {
        eng::Log::Error("[IAPManager] Invalid skuId");
        return;
    }
    if (_prefs) _prefs->IncrementPurchaseCount(skuId);
}

int IAPManager::GetCurrentPurchaseCount(const std::string& skuId) const {
    return _prefs ? _prefs->GetCurrentPurchaseCount(skuId) : 0;
}

const IAPCatalogItem* IAPManager::FindCatalogItem(const std::string& skuId) const {
    for (const IAPCatalogItem& item : _catalog)
        if (item.SkuId == skuId) return &item;
    return nullptr;
}

// Replaces earlier extras instead of adding to them; an unknown sku is ignored.
void IAPManager::UpdateExtraReward(const std::string& skuId, std::vector<RewardItem> extraRewards) {
    for (IAPCatalogItem& item : _catalog)
        if (item.SkuId == skuId) {
            item.ExtraRewards = std::move(extraRewards);
            return;
        }
}

// Other reward types are left out: the 600 energy and 300 diamonds of ENERGY_PACK_01 give 300.
int64_t IAPManager::GetDiaCount(const std::vector<RewardItem>& rewards) {
    int64_t total = 0;
    for (const RewardItem& reward : rewards)
        if (reward.rewardType == RewardType::Dia) total += reward.qty;
    return total;
}

std::vector<RewardItem> IAPManager::ReportedRewards(const IAPCatalogItem& item,
                                                    const std::string& transactionId) const {
    // What the purchase booked: a product whose content moves on with each purchase reports its own.
    const std::vector<RewardItem>* booked = _dispatcher.BookedRewards(transactionId);
    std::vector<RewardItem> rewards = booked ? *booked : _dispatcher.RewardsOf(item.SkuId);
    if (item.ExtraRewards)
        rewards.insert(rewards.end(), item.ExtraRewards->begin(), item.ExtraRewards->end());
    return rewards;
}

// Collects what the start and failure events have in common. The two events name the type and the
// currency differently, so the caller passes those keys.
std::optional<eng::Json> IAPManager::ProductProperties(const std::string& skuId, const char* typeKey,
                                                       const char* currencyKey) const {
    const IAPCatalogItem* item = FindCatalogItem(skuId);
    const ProductData product = IAP::GetProductData(skuId);
    // Without the store's data of the product there is no price to report.
    if (!item || !product.IsValid() || !Events()) return std::nullopt;
    sdk::Properties properties = sdk::NoProperties();
    properties["product_id"] = skuId;
    properties[typeKey] = item->ProductType;
    properties["product_price"] = Number(product.Price);
    properties[currencyKey] = product.ISOCurrencyCode;
    return properties;
}

void IAPManager::SendIAPTryEvent(const std::string& skuId) {
    std::optional<sdk::Properties> properties =
        ProductProperties(skuId, "product_type", "product_price_currency");
    // A value here also proves that the catalogue row and the event manager exist, which is why
    // both are used below without a check.
    if (!properties) return;
    (*properties)["product_price_krw"] = FindCatalogItem(skuId)->KRWPrice;
    (*properties)["is_first_purchase"] = !_prefs || _prefs->TotalPurchaseCount() == 0;
    Events()->SendEvent("te_iap_purchase_start", *properties);
    // Counts only attempts whose start event was sent; the failure event reports the number.
    ++_attemptCount;
}

void IAPManager::OnPurchaseCompletedButton(const std::string& skuId, eng::Vec3 startPosition) {
    // Only notes where the reward flight starts; the grant waits for the store's callback.
    _dispatcher.SetFlyOrigin(skuId, startPosition);
}

void IAPManager::OnPurchaseCompletedWithArgs(const sdk::PurchaseRecord& purchase) {
    // Comes before every early return, so the overlay goes away for an invalid or repeated
    // purchase too.
    HideLoading();
    const std::string& sku = purchase.product.id;
    const std::string& transactionId = purchase.transactionId;
    if (sku.empty() || transactionId.empty()) {
        eng::Log::Error("[IAP] OnPurchaseCompleted(): Invalid event.");
        return;
    }
    // The store can deliver the same transaction again. It is then acknowledged without a second
    // grant, count or event.
    if (_dispatcher.IsGranted(transactionId)) {
        eng::Log::InfoF("[IAPManager] The purchase {} of {} was granted and recorded before", transactionId,
                        sku);
        _dispatcher.Acknowledge(transactionId);
        return;
    }
    if (!_prefs) _prefs = Prefs::Get<IAPPrefs>();
    // Must precede Record, which adds this purchase to the same prefs, so the total would no
    // longer be 0.
    if (_prefs && _prefs->TotalPurchaseCount() == 0) OnFirstPurchased.Raise();
    // Grant comes before Record, because the completion event asks the dispatcher what this
    // transaction booked.
    _dispatcher.Grant(sku, transactionId);
    Record(purchase);
}

// A sku without a catalogue row is still booked, counted and announced; only its won price and
// completion event are left out.
void IAPManager::Record(const sdk::PurchaseRecord& purchase) {
    const std::string& sku = purchase.product.id;
    if (_prefs) {
        _prefs->AddPurchase(sku, purchase.transactionId);
        _prefs->AddLocalizedPrice(purchase.product.metadata.price);
    }
    const IAPCatalogItem* item = FindCatalogItem(sku);
    if (item) {
        if (_prefs) _prefs->AddPurchaseKRWPriceInfo(item->KRWPrice);
    } else {
        eng::Log::ErrorF("[IAPEvents] AddKrwPrice({}): Cannot find catalog item.", sku);
    }
    OnPurchased(sku);
    Analysis::LogEvent(sku, "", AnalysisType::Attribution);
    // The revenue itself reaches the analytics services once, through their purchase dispatcher.
    GameEvents::OnIAPPurchased.Raise();
    if (item) SendPurchaseCompleteEvent(purchase, *item);
}

void IAPManager::SendPurchaseCompleteEvent(const sdk::PurchaseRecord& purchase, const IAPCatalogItem& item) {
    EventManager* events = Events();
    if (!events) return;
    const std::vector<RewardItem> rewards = ReportedRewards(item, purchase.transactionId);
    // Record has already booked this purchase, so the first one ever gives 1. That is why the test
    // below is for a count under 2, while the start event, sent before any booking, tests for 0.
    const int32_t count = _prefs ? _prefs->TotalPurchaseCount() : 1;
    sdk::Properties properties = sdk::NoProperties();
    properties["product_id"] = item.SkuId;
    properties["product_type"] = item.ProductType;
    properties["product_price"] = Number(purchase.product.metadata.price);
    properties["product_price_currency"] = purchase.product.metadata.isoCurrencyCode;
    properties["diamond_granted"] = GetDiaCount(rewards);
    properties["is_first_purchase"] = count < 2;
    properties["cumulative_purchase_count"] = count;
    properties["cumulative_purchase"] = Number(_prefs ? _prefs->TotalPurchaseCurrency().RoundAwayFromZero(2)
                                                      : purchase.product.metadata.price);
    properties["cumulative_price_krw"] = _prefs ? _prefs->TotalPurchaseKRWPrice() : item.KRWPrice;
    properties["store_transaction_id"] = purchase.transactionId;
    properties["store_platform"] = STORE_PLATFORM;
    properties["included_rewards"] = events->GetRewardsArray(rewards);
    events->SendEvent("te_iap_purchase_complete", properties);
}

void IAPManager::OnPurchaseFailed(const std::string& skuId, sdk::PurchaseFailureReason reason) {
    HideLoading();
    std::optional<sdk::Properties> properties =
        ProductProperties(skuId, "product_category", "product_currency");
    if (!properties) return;
    (*properties)["fail_reason"] = sdk::PurchaseFailureReasonName(reason);
    (*properties)["attempt_count"] = _attemptCount;
    Events()->SendEvent("te_iap_purchase_fail", *properties);
}

void IAPManager::OnShowLoading(const std::string&) {
    MainInitializer* loader = Main::Loader();
    if (!loader) return;
    loader->Show(LoadingType::IAPProcess, false);
    _loadingShown = true;
    // Numbers each showing. If showing 1 is hidden and the overlay opens again as 2, the timer of
    // 1 finds 2 and leaves the newer overlay alone.
    const uint64_t showing = ++_loadingShowing;
    std::weak_ptr<int> life = _life;
    // The routine outlives this call, so it takes its data as parameters, which are copied into
    // the coroutine's frame; captures would live in the temporary lambda and be gone after the
    // wait.
    Main::StartRoutine([](IAPManager* self, std::weak_ptr<int> life, uint64_t showing) -> eng::Task<> {
        co_await eng::DelayRealtime(LOADING_TIMEOUT);
        // The lifetime token is tested first, since self may point to a destroyed manager after
        // the wait and must not be read then.
        if (life.expired() || self->_loadingShowing != showing || !self->_loadingShown) co_return;
        eng::Log::Warning("[IAPManager] The store did not answer; the purchase overlay is hidden");
        self->HideLoading();
    }(this, life, showing));
}

void IAPManager::OnHideLoading(const std::string&, bool) {
    HideLoading();
}

void IAPManager::HideLoading() {
    // Hides only an overlay this manager has shown, so the store callback, the purchase result and
    // the timeout can all call it, and a loading screen opened by others is not closed.
    if (!_loadingShown) return;
    _loadingShown = false;
    if (MainInitializer* loader = Main::Loader()) loader->Hide(false);
}
