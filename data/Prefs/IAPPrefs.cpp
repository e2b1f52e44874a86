/*
 * Keeps the purchase history as a saved list plus an index by product id, both pointing to the
 * same PurchaseInfo objects, so an edit through one shows in the other. Calls for a product go
 * through Find, which builds the index on first use, and AddPurchase then keeps list and index in
 * step. Sale starts and offer counters are separate maps by sku id and are not derived from the
 * history. Changes end in OnChanged, except for Clear and the clean-up after loading.
 */
#include "data/Prefs/IAPPrefs.h"

#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/SaveDescriptors.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace {

std::string NowText() {
    return eng::Calendar::Format(eng::UtcClock::NowTicks());
}

// The decimal is saved as text, and FromSaved parses it back.
eng::NrbfDecimal ToSaved(const eng::Decimal& value) {
    return {value.ToString()};
}

eng::Decimal FromSaved(const eng::NrbfDecimal& saved) {
    // Text that does not parse loads as a default decimal instead of failing the whole record.
    return eng::Decimal::Parse(saved.text).value_or(eng::Decimal());
}

} // namespace

IAPPrefs::IAPPrefs() : PrefData(KEY) {
    Clear();
}

const std::map<std::string, std::shared_ptr<PurchaseInfo>>& IAPPrefs::PurchaseMap() {
    // The optional tells an index not yet built from one that is empty, so an empty history is not
    // scanned on each call.
    if (!_purchaseMap) {
        _purchaseMap.emplace();
        // Entries without a product id stay in the list and in the save, but Find cannot reach
        // them.
        for (const auto& info : _purchaseInfos)
            if (info && info->ProductID() && !info->ProductID()->empty())
                (*_purchaseMap)[*info->ProductID()] = info;
    }
    return *_purchaseMap;
}

PurchaseInfo* IAPPrefs::Find(const std::string& productId) {
    if (productId.empty()) return nullptr;
    const auto& map = PurchaseMap();
    auto it = map.find(productId);
    return it == map.end() ? nullptr : it->second.get();
}

void IAPPrefs::AddPurchase(const std::string& productId, const std::string& transactionId) {
    if (productId.empty()) {
        eng::Log::Error("[IAPData] 유효하지 않은 Product ID 입니다.");
        return;
    }
    const std::string now = NowText();
    // A repeat purchase updates the existing entry and leaves its first purchase date alone: two
    // purchases of one product give one entry with count 2.
    if (PurchaseInfo* info = Find(productId)) {
        info->SetTransactionID(transactionId);
        info->SetPurchaseDate(now);
        info->SetLastPurchaseDate(now);
        // Buying again lifts an earlier cancellation.
        info->SetCancelDate(std::nullopt);
        info->SetPurchaseCount(info->PurchaseCount() + 1);
    } else {
        auto entry = std::make_shared<PurchaseInfo>();
        entry->SetProductID(productId);
        entry->SetTransactionID(transactionId);
        entry->SetPurchaseDate(now);
        entry->SetFirstPurchaseDate(now);
        entry->SetLastPurchaseDate(now);
        entry->SetPurchaseCount(1);
        // List and index must receive the same object, or later edits through Find would miss the
        // saved entry. The index exists by now, because Find in the condition above built it.
        _purchaseInfos.push_back(entry);
        (*_purchaseMap)[productId] = std::move(entry);
    }
    // Counts purchases across all products, new and repeated alike.
    ++_totalPurchaseCount;
    OnChanged();
}

void IAPPrefs::CancelPurchase(const std::string& productId) {
    if (productId.empty()) {
        eng::Log::Error("[IAPData] 유효하지 않은 Product ID입니다.");
        return;
    }
    PurchaseInfo* info = Find(productId);
    if (!info) {
        eng::Log::Warning("[IAPData] 취소하려는 Product ID '" + productId + "'의 구매 기록이 없습니다.");
        return;
    }
    // Just the date is set: the entry, its purchase count and the totals remain as they were.
    info->SetCancelDate(NowText());
    OnChanged();
}

const PurchaseInfo* IAPPrefs::GetPurchaseInfo(const std::string& productId) {
    return Find(productId);
}

int32_t IAPPrefs::GetPurchaseCount(const std::string& productId) {
    const PurchaseInfo* info = Find(productId);
    return info ? info->PurchaseCount() : 0;
}

std::optional<std::string> IAPPrefs::GetFirstPurchaseDate(const std::string& productId) {
    const PurchaseInfo* info = Find(productId);
    // No value can mean an unknown product or an entry that holds no first date.
    return info ? info->FirstPurchaseDate() : std::nullopt;
}

std::optional<std::string> IAPPrefs::GetLastPurchaseDate(const std::string& productId) {
    const PurchaseInfo* info = Find(productId);
    return info ? info->LastPurchaseDate() : std::nullopt;
}

void IAPPrefs::SetSaleStartTime(const std::string& skuId, int64_t startTicks) {
    if (skuId.empty()) return;
    // A start of 0 is stored too, but HasSaleStarted still reads it as not started.
    _saleStartTicks[skuId] = startTicks;
    OnChanged();
}

int64_t IAPPrefs::GetSaleStartTime(const std::string& skuId) const {
    auto it = _saleStartTicks.find(skuId);
    return it == _saleStartTicks.end() ? 0 : it->second;
}

void IAPPrefs::ClearSaleStartTime(const std::string& skuId) {
    if (_saleStartTicks.erase(skuId) > 0) OnChanged();
}

void IAPPrefs::IncrementPurchaseCount(const std::string& skuId) {
    if (skuId.empty()) return;
    // An unseen sku is inserted with 0, so its first increment gives 1.
    int32_t& count = _currentPurchaseCount[skuId];
    // Done in unsigned arithmetic, so the step past 2147483647 wraps to -2147483648 instead of
    // being undefined.
    count = int32_t(uint32_t(count) + 1u);
    OnChanged();
}

int32_t IAPPrefs::GetCurrentPurchaseCount(const std::string& skuId) const {
    auto it = _currentPurchaseCount.find(skuId);
    return it == _currentPurchaseCount.end() ? 0 : it->second;
}

void IAPPrefs::ResetPurchaseCount(const std::string& skuId) {
    auto it = _currentPurchaseCount.find(skuId);
    if (it == _currentPurchaseCount.end()) return;
    it->second = 0;
    OnChanged();
}

void IAPPrefs::AddPurchaseKRWPriceInfo(int32_t krwPrice) {
    // Wraps like the counter above; a negative price lowers the total.
    _totalPurchaseKRWPrice = int32_t(uint32_t(_totalPurchaseKRWPrice) + uint32_t(krwPrice));
    OnChanged();
}

void IAPPrefs::AddLocalizedPrice(const eng::Decimal& price) {
    _totalPurchaseCurrency = _totalPurchaseCurrency + price;
    OnChanged();
}

void IAPPrefs::Clear() {
    _purchaseInfos.clear();
    // The index has to go with the list. Its shared pointers would keep the old entries alive, and
    // AddPurchase would then update objects that are no longer in the saved list.
    _purchaseMap.reset();
    _saleStartTicks.clear();
    _currentPurchaseCount.clear();
    _totalPurchaseCount = 0;
    _totalPurchaseKRWPrice = 0;
    _totalPurchaseCurrency = eng::Decimal();
}

void IAPPrefs::OnDeserialized() {
    PrefData::OnDeserialized();
    // The remaining entries keep their order, on which the index relies when an id occurs twice.
    std::erase_if(_purchaseInfos, [](const auto& info) { return !info; });
}

const eng::NrbfClass<IAPPrefs>& IAPPrefs::NrbfDescribe() {
    // The index is not described, as it can be rebuilt from _purchaseInfos. The currency total is
    // a Property because it is converted to and from its saved text form.
    static const auto c =
        eng::NrbfClass<IAPPrefs>(KEY, GAME_LIBRARY)
            .Field("_purchaseInfos", &IAPPrefs::_purchaseInfos)
            .Field("_saleStartTicks", &IAPPrefs::_saleStartTicks)
            .Field("_currentPurchaseCount", &IAPPrefs::_currentPurchaseCount)
            .Field("_totalPurchaseCount", &IAPPrefs::_totalPurchaseCount)
            .Field("_totalPurchaseKRWPrice", &IAPPrefs::_totalPurchaseKRWPrice)
            .Property(
                "_totalPurchaseCurrency", [](const IAPPrefs& p) { return ToSaved(p._totalPurchaseCurrency); },
                [](IAPPrefs& p, eng::NrbfDecimal saved) { p._totalPurchaseCurrency = FromSaved(saved); });
    return c;
}
