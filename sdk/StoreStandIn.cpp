/*
 * Plays an in-app store whose events are raised from callbacks queued on _delivery, not inside the
 * call that caused them. Purchases are ignored until the start made by Initialize has finished.
 * Purchase shows loading, then a scripted outcome or the presenter's answer leads to Succeed or
 * Fail, which end the purchase and hide loading. Succeed adds a record to _unfinished and saves
 * the list to the pending file; FinishTransaction takes it out again. Records still in the file
 * are loaded and delivered again when the store next becomes ready.
 */
#include "sdk/StoreStandIn.h"

#include "engine/base/Files.h"
#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace sdk {

// These names are also written to the pending file, so changing one makes stored entries of that
// type unreadable.
const char* ProductTypeName(ProductType type) {
    switch (type) {
    case ProductType::NonConsumable:
        return "NonConsumable";
    case ProductType::Subscription:
        return "Subscription";
    case ProductType::Consumable:
        break;
    }
    return "Consumable";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::Unknown:
        break;
    }
    return "Unknown";
}

namespace {

std::optional<ProductType> ParseProductType(const std::string& text) {
    // The match is exact, so "consumable" is refused. A new ProductType must be added to this list
    // before it can be read back.
    for (ProductType t : {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription})
        if (text == ProductTypeName(t)) return t;
    return std::nullopt;
}

/// A price as JSON text or number.
std::optional<eng::Decimal> ParsePrice(const eng::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return eng::Decimal::Parse(value->get<std::string>());
    // A number goes through its JSON text, so 4.99 is parsed from its decimal digits and not from
    // a binary double.
    if (value->is_number()) return eng::Decimal::Parse(eng::DumpJson(*value));
    return std::nullopt;
}

/// A product from its JSON object, or the reason it is not one.
eng::Result<Product> ParseProduct(const eng::Json& entry) {
    if (!entry.is_object()) return eng::Fail("not an object");
    Product p;
    p.id = eng::JsonGet(entry, "id", "");
    if (p.id.empty()) return eng::Fail("no id");
    std::string type = eng::JsonGet(entry, "type", ProductTypeName(ProductType::Consumable));
    auto parsedType = ParseProductType(type);
    if (!parsedType) return eng::Fail(fmt::format("{}: unknown type \"{}\"", p.id, type));
    p.type = *parsedType;
    auto price = ParsePrice(eng::JsonFind(entry, "price"));
    if (!price) return eng::Fail(fmt::format("{}: no valid price", p.id));
    p.metadata.price = *price;
    p.metadata.isoCurrencyCode = eng::JsonGet(entry, "currency", "");
    if (p.metadata.isoCurrencyCode.empty()) return eng::Fail(fmt::format("{}: no currency", p.id));
    p.metadata.priceText = eng::JsonGet(entry, "priceText", "");
    // With currency "USD" and price 4.99, a missing price text becomes "USD 4.99".
    if (p.metadata.priceText.empty())
        p.metadata.priceText = p.metadata.isoCurrencyCode + " " + p.metadata.price.ToString();
    p.metadata.title = eng::JsonGet(entry, "title", p.id.c_str());
    return p;
}

} // namespace

StoreStandIn::StoreStandIn(eng::MainThreadQueue& queue) : _delivery(queue) {}

StoreStandIn::~StoreStandIn() = default;

eng::Status StoreStandIn::LoadProducts(std::string_view json) {
    auto parsed = eng::ParseJson(json);
    if (!parsed)
        return eng::Fail(fmt::format("products: {} at byte {}", parsed.Err().message, parsed.Err().position));
    if (!parsed.Value().is_array()) return eng::Fail("products: not a JSON array");
    // Filled aside and moved into _products only after the last entry parses, so an error leaves
    // the old list whole. A bad third entry is reported as products[2]; of two entries with the
    // same id, the later one wins.
    std::map<std::string, Product> products;
    size_t index = 0;
    for (const auto& entry : parsed.Value()) {
        auto product = ParseProduct(entry);
        if (!product) return eng::Fail(fmt::format("products[{}]: {}", index, product.ErrorText()));
        std::string id = product.Value().id;
        products[id] = std::move(product).Value();
        ++index;
    }
    _products = std::move(products);
    return {};
}

void StoreStandIn::AddProduct(Product product) {
    std::string id = product.id;
    _products[id] = std::move(product);
}

void StoreStandIn::Initialize() {
    _throw.Check("Initialize");
    _recorder.Record("initialize");
    // A repeated call is recorded but takes no second outcome from the script and queues no second
    // start.
    if (_ready || _starting) return;
    _starting = true;
    StartOutcome outcome = _startScript.Take();
    // _starting stays set, so later Initialize calls end at the check above and the store never
    // becomes ready.
    if (outcome.kind == StartOutcome::Kind::Never) return;
    _delivery.After(outcome.delay, [this] {
        // Set before the redelivery, so handlers of the completion events can already use
        // GetProduct and Purchase.
        _ready = true;
        _starting = false;
        _recorder.Record("ready", {}, {{"products", _products.size()}});
        LoadUnfinished();
        // Loops over a copy because a handler may call FinishTransaction, which erases from
        // _unfinished and would invalidate the iteration.
        for (const PurchaseRecord& record : std::vector<PurchaseRecord>(_unfinished)) {
            _recorder.Record("redelivered", record.product.id, {{"transaction_id", record.transactionId}});
            DeliverCompletion(record);
        }
    });
}

std::optional<Product> StoreStandIn::GetProduct(const std::string& productId) const {
    _throw.Check("GetProduct");
    if (!_ready) return std::nullopt;
    auto it = _products.find(productId);
    if (it == _products.end()) return std::nullopt;
    return it->second;
}

void StoreStandIn::Purchase(const std::string& productId) {
    _throw.Check("Purchase");
    if (!_ready) {
        _recorder.Record("purchase_ignored", productId);
        eng::Log::InfoF("[Store] purchase of {} ignored: the store is not ready", productId);
        return;
    }
    _recorder.Record("purchase", productId);
    // A second purchase is refused from the first Purchase call on, even before loading is shown.
    // The refusal passes false because it showed no loading and must not end the running purchase.
    if (_inFlight) {
        _delivery.Next(
            [this, productId] { Fail(productId, PurchaseFailureReason::ExistingPurchasePending, false); });
        return;
    }
    auto it = _products.find(productId);
    if (it == _products.end()) {
        _delivery.Next(
            [this, productId] { Fail(productId, PurchaseFailureReason::ProductUnavailable, false); });
        return;
    }
    _inFlight = true;
    // A copy, because LoadProducts may replace the map before the queued callback runs.
    Product product = it->second;
    std::optional<PurchaseOutcome> scripted;
    // Taken now, so outcomes go to purchases in the order of the calls. The script comes before
    // the presenter; scripted stays empty only when the script is empty and a presenter is set.
    if (_purchaseScript.Size() > 0 || !_presenter) scripted = _purchaseScript.Take();
    _delivery.Next([this, product, scripted] {
        _loadingShown.Raise(product.id);
        if (scripted) {
            Answer(product, *scripted);
            return;
        }
        auto answered = std::make_shared<bool>(false);
        eng::LifetimeToken::Watch life = _life.GetWatch();
        // The presenter may keep done and call it late or twice: life stops it once the store is
        // gone, and answered, shared by its copies, lets only the first answer through.
        auto done = [this, life, answered, product](bool buy) {
            if (!life || *answered) return;
            *answered = true;
            // Queued even when the presenter answers inside Confirm, so the result is not raised
            // from within the presenter's call.
            _delivery.Next([this, product, buy] {
                if (buy)
                    Succeed(product, 1);
                else
                    Fail(product.id, PurchaseFailureReason::UserCancelled, true);
            });
        };
        try {
            _presenter->Confirm(product.metadata.title, product.metadata.priceText, done);
        } catch (const std::exception& e) {
            eng::Log::Exception("[Store] confirmation failed", e);
            // A failed confirmation counts as a cancel, so loading is hidden and _inFlight
            // cleared. If the presenter answered before throwing, this does nothing.
            done(false);
        }
    });
}

void StoreStandIn::Answer(const Product& product, PurchaseOutcome outcome) {
    // The purchase stays in flight with loading shown, so later ones fail with
    // ExistingPurchasePending.
    if (outcome.kind == PurchaseOutcome::Kind::Never) return;
    _delivery.After(outcome.delay, [this, product, outcome] {
        // A count of 0 or less becomes 1; 2 raises the completion events twice for one
        // transaction.
        if (outcome.kind == PurchaseOutcome::Kind::Succeed)
            Succeed(product, std::max(1, outcome.deliveries));
        else
            Fail(product.id, outcome.reason, true);
    });
}

void StoreStandIn::Succeed(const Product& product, int deliveries) {
    // Cleared before the events, so a handler can start the next purchase.
    _inFlight = false;
    PurchaseRecord record{product, "standin-" + eng::Guid::NewText()};
    _unfinished.push_back(record);
    // Saved before any handler runs, so a purchase the game does not get to finish is in the file
    // for the next start.
    SaveUnfinished();
    _recorder.Record("purchase_completed", product.id, {{"transaction_id", record.transactionId}});
    // Passes the local record and not the element of _unfinished, which a handler may erase
    // through FinishTransaction during the first delivery.
    for (int i = 0; i < deliveries; ++i)
        DeliverCompletion(record);
    _loadingHidden.Raise(product.id, true);
}

void StoreStandIn::Fail(const std::string& productId, PurchaseFailureReason reason, bool loadingShown) {
    // A refused purchase never set _inFlight, and another may be running by now, so only one that
    // showed loading clears it.
    if (loadingShown) _inFlight = false;
    _recorder.Record("purchase_failed", productId, {{"reason", PurchaseFailureReasonName(reason)}});
    _failed.Raise(productId, reason);
    if (loadingShown) _loadingHidden.Raise(productId, false);
}

void StoreStandIn::DeliverCompletion(const PurchaseRecord& record) {
    if (_order == CompletionOrder::CompletedFirst) {
        _completed.Raise(record.product.id);
        _completedWithRecord.Raise(record);
    } else {
        _completedWithRecord.Raise(record);
        _completed.Raise(record.product.id);
    }
}

void StoreStandIn::FinishTransaction(const std::string& transactionId) {
    _throw.Check("FinishTransaction");
    auto it = std::find_if(_unfinished.begin(), _unfinished.end(),
                           [&](const PurchaseRecord& r) { return r.transactionId == transactionId; });
    if (it == _unfinished.end()) {
        _recorder.Record("finish_unknown_transaction", {}, {{"transaction_id", transactionId}});
        eng::Log::WarningF("[Store] finish of an unknown transaction {}", transactionId);
        return;
    }
    _recorder.Record("finish_transaction", it->product.id, {{"transaction_id", transactionId}});
    _unfinished.erase(it);
    SaveUnfinished();
}

void StoreStandIn::SaveUnfinished() const {
    // No file stands for nothing unfinished; one left behind would deliver finished purchases
    // again.
    if (_unfinished.empty()) {
        if (auto removed = eng::Files::Delete(PENDING_FILE); !removed)
            eng::Log::WarningF("[Store] cannot remove {}: {}", PENDING_FILE, removed.ErrorText());
        return;
    }
    eng::Json list = eng::Json::array();
    for (const auto& r : _unfinished) {
        const ProductMetadata& m = r.product.metadata;
        // Apart from transactionId these are the keys ParseProduct reads, so both must change
        // together. The whole product is stored, so redelivery does not depend on the loaded
        // product list.
        list.push_back({{"transactionId", r.transactionId},
                        {"id", r.product.id},
                        {"type", ProductTypeName(r.product.type)},
                        {"price", m.price.ToString()},
                        {"currency", m.isoCurrencyCode},
                        {"priceText", m.priceText},
                        {"title", m.title}});
    }
    if (auto written = eng::Files::WriteAtomic(PENDING_FILE, eng::DumpJson(list, 2)); !written)
        eng::Log::ErrorF("[Store] cannot write {}: {}", PENDING_FILE, written.ErrorText());
}

void StoreStandIn::LoadUnfinished() {
    auto exists = eng::Files::Exists(PENDING_FILE);
    if (!exists || !exists.Value()) return;
    auto text = eng::Files::ReadText(PENDING_FILE);
    auto parsed = text ? eng::ParseJson(text.Value()) : eng::ParseJson("");
    if (!parsed || !parsed.Value().is_array()) {
        eng::Log::ErrorF("[Store] {} is unreadable; moved aside", PENDING_FILE);
        // The next save would overwrite or delete this file, so it is renamed to keep its
        // contents.
        if (auto moved = eng::Files::RenameAside(PENDING_FILE); !moved)
            eng::Log::ErrorF("[Store] cannot move {} aside: {}", PENDING_FILE, moved.ErrorText());
        return;
    }
    for (const auto& entry : parsed.Value()) {
        std::string tx = eng::JsonGet(entry, "transactionId", "");
        auto product = ParseProduct(entry);
        if (tx.empty() || !product) {
            eng::Log::WarningF("[Store] skipped an unreadable entry of {}", PENDING_FILE);
            continue;
        }
        // A transaction listed twice in the file is kept, and so redelivered, once.
        bool known = std::any_of(_unfinished.begin(), _unfinished.end(),
                                 [&](const PurchaseRecord& r) { return r.transactionId == tx; });
        if (!known) _unfinished.push_back(PurchaseRecord{std::move(product).Value(), tx});
    }
}

} // namespace sdk
