#pragma once
/// The in-app store stand-in: products from JSON, purchases confirmed by a presenter or a script, unfinished
/// transactions kept in "store_pending.json" in the data folder and delivered again at the next start.
#include "engine/base/LifetimeToken.h"
#include "sdk/CallRecorder.h"
#include "sdk/Delivery.h"
#include "sdk/PurchasePresenter.h"
#include "sdk/Script.h"
#include "sdk/Store.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace sdk {

/// A purchase takes the next scripted outcome; with nothing scripted it asks the presenter when one is set
/// (the desktop), else it succeeds. Main thread only.
class StoreStandIn final : public IStore {
public:
    struct StartOutcome {
        enum class Kind : uint8_t { Ready, Never };
        Kind kind = Kind::Ready;
        /// From Initialize until ready.
        Delay delay;
    };
    struct PurchaseOutcome {
        enum class Kind : uint8_t { Succeed, Fail, Never };
        Kind kind = Kind::Succeed;
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
        /// From the loading shown until the answer.
        Delay delay;
        /// 2 delivers the completion callbacks twice (a duplicate).
        int deliveries = 1;
    };
    enum class CompletionOrder : uint8_t { CompletedFirst, RecordFirst };

    static constexpr const char* PENDING_FILE = "store_pending.json";

    explicit StoreStandIn(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());
    ~StoreStandIn() override;

    void Initialize() override;
    bool IsInitialized() const override { return _ready; }
    std::optional<Product> GetProduct(const std::string& productId) const override;
    void Purchase(const std::string& productId) override;
    void FinishTransaction(const std::string& transactionId) override;

    eng::Event<const std::string&>& PurchaseCompleted() override { return _completed; }
    eng::Event<const PurchaseRecord&>& PurchaseCompletedWithRecord() override { return _completedWithRecord; }
    eng::Event<const std::string&, PurchaseFailureReason>& PurchaseFailed() override { return _failed; }
    eng::Event<const std::string&>& LoadingShown() override { return _loadingShown; }
    eng::Event<const std::string&, bool>& LoadingHidden() override { return _loadingHidden; }

    /// Products as a JSON array of {"id", "type" ("Consumable", "NonConsumable", "Subscription"; Consumable
    /// when left out), "price" (text or number), "currency", "priceText", "title"}. The price text defaults
    /// to
    /// "<currency> <price>" and the title to the id. Replaces earlier products; nothing changes on an error.
    eng::Status LoadProducts(std::string_view json);
    void AddProduct(Product product);
    /// The desktop's confirmation modal; null means scripted outcomes only.
    void SetPresenter(std::shared_ptr<IPurchasePresenter> presenter) { _presenter = std::move(presenter); }
    void SetCompletionOrder(CompletionOrder order) { _order = order; }

    OutcomeQueue<StartOutcome>& StartScript() { return _startScript; }
    OutcomeQueue<PurchaseOutcome>& PurchaseScript() { return _purchaseScript; }
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }

    const CallRecorder& Recorder() const { return _recorder; }
    /// Completed purchases not finished yet, oldest first.
    const std::vector<PurchaseRecord>& Unfinished() const { return _unfinished; }
    bool PurchaseInFlight() const { return _inFlight; }
    int PendingCallbacks() const { return _delivery.Pending(); }

private:
    void Answer(const Product& product, PurchaseOutcome outcome);
    void Succeed(const Product& product, int deliveries);
    void Fail(const std::string& productId, PurchaseFailureReason reason, bool loadingShown);
    void DeliverCompletion(const PurchaseRecord& record);
    void LoadUnfinished();
    void SaveUnfinished() const;

    Delivery _delivery;
    CallRecorder _recorder{"[Store]"};
    mutable ThrowSwitch _throw;
    OutcomeQueue<StartOutcome> _startScript;
    OutcomeQueue<PurchaseOutcome> _purchaseScript;
    std::shared_ptr<IPurchasePresenter> _presenter;
    eng::LifetimeToken _life;
    CompletionOrder _order = CompletionOrder::CompletedFirst;
    std::map<std::string, Product> _products;
    std::vector<PurchaseRecord> _unfinished;
    bool _starting = false;
    bool _ready = false;
    bool _inFlight = false;
    eng::Event<const std::string&> _completed;
    eng::Event<const PurchaseRecord&> _completedWithRecord;
    eng::Event<const std::string&, PurchaseFailureReason> _failed;
    eng::Event<const std::string&> _loadingShown;
    eng::Event<const std::string&, bool> _loadingHidden;
};

} // namespace sdk
