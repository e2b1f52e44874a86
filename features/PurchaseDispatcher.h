#pragma once
/// The single way anything bought reaches the player. A purchase is granted once per store transaction: the
/// transaction's id is saved as granted together with the grant, the changed records are written at once,
/// and only then is the store told the purchase is done. A transaction delivered again (a duplicate, or
/// after a restart) grants nothing more. Rewards fly from the buy button that announced the purchase, else
/// from the middle of the screen.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "engine/core/Event.h"
#include "frame/types/RewardItem.h"

struct IAPCatalogItem;

/// Main thread only.
class PurchaseDispatcher {
public:
    /// The SimplePrefs bool marking a transaction granted: this prefix and the transaction id.
    static constexpr const char* GRANTED_PREFIX = "iap_granted/";

    /// The rewards of a product whose content a screen decides at purchase time.
    using RewardSource = std::function<std::vector<RewardItem>()>;
    /// The product's own bookkeeping of one granted transaction, given what was booked (a package counts the
    /// purchase, a parade cell moves its track on).
    using GrantHook = std::function<void(const std::vector<RewardItem>& booked)>;
    /// The catalogue row of a sku, or null.
    using CatalogLookup = std::function<const IAPCatalogItem*(const std::string& sku)>;

    explicit PurchaseDispatcher(CatalogLookup catalog) : _catalog(std::move(catalog)) {}

    /// Grants the sku's rewards for this transaction, once: books each reward, flies what was booked, marks
    /// the transaction granted and has the records written before the store hears of it. False, granting
    /// nothing, for an empty transaction id or one granted before.
    bool Grant(const std::string& sku, const std::string& transactionId);
    bool IsGranted(const std::string& transactionId) const;
    /// A transaction granted in an earlier delivery: tells the store it is done once its grant is written.
    void Acknowledge(const std::string& transactionId);

    /// Replaces the catalogue's rewards of the sku by what the source answers at grant time (the mini-board
    /// packages and parade cells).
    void SetRewardSource(const std::string& sku, RewardSource source);
    void RemoveRewardSource(const std::string& sku);
    /// Runs once per granted transaction of the sku, right after its rewards are booked.
    void SetGrantHook(const std::string& sku, GrantHook hook);
    /// What a grant of the sku books now: its source's answer, else its catalogue rewards; none for an
    /// unknown sku.
    std::vector<RewardItem> RewardsOf(const std::string& sku) const;

    /// A buy button announced the purchase of the sku there (screen pixels): the sku's rewards granted in
    /// this frame fly from it.
    void SetFlyOrigin(const std::string& sku, eng::Vec3 position);

    /// What the transaction booked, when it was granted in this run; null otherwise.
    const std::vector<RewardItem>* BookedRewards(const std::string& transactionId) const;

    /// Raised with the sku after each grant and its hook.
    eng::Event<const std::string&> OnGranted;

    /// Transactions granted whose records are not written yet.
    size_t PendingCount() const { return _pending.size(); }

private:
    struct Flight {
        std::string sku;
        std::vector<RewardItem> rewards;
    };

    /// Next frame: flies this frame's grants from their announced origins.
    eng::Task<> FlyAsync(std::weak_ptr<int> life);
    /// Next frame, so the grant's own records are changed too: writes the changed records, waits for the
    /// writes, then finishes the transactions with the store.
    eng::Task<> CommitAsync(std::weak_ptr<int> life);
    void Finish(const std::string& transactionId);

    CatalogLookup _catalog;
    std::map<std::string, RewardSource> _sources;
    std::map<std::string, GrantHook> _hooks;
    std::map<std::string, std::vector<RewardItem>> _booked;
    std::map<std::string, eng::Vec3> _origins;
    std::vector<Flight> _flights;
    /// Granted in this run (the saved marks cover earlier runs).
    std::set<std::string> _granted;
    /// Granted, not yet written and finished.
    std::set<std::string> _pending;
    /// Finished with the store in this run (a duplicate is not finished twice).
    std::set<std::string> _finished;
    bool _flying = false;
    bool _committing = false;
    /// Expires with the dispatcher: its routines stop touching it.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
