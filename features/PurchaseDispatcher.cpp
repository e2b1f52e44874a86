/*
 * Turns a store transaction into booked rewards, a saved mark and two follow-up routines. Grant
 * does the bookkeeping synchronously and queues the rest: FlyAsync drains the queued flights,
 * while CommitAsync saves the marks and then finishes the transactions. Both routines are shared
 * by all grants that arrive while they are waiting, and they hold a weak life token because the
 * dispatcher may be gone when they resume.
 */
#include "features/PurchaseDispatcher.h"

#include "data/DataManager.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "features/IAPCatalogItem.h"
#include "features/RewardOrigin.h"
#include "frame/managers/Main.h"
#include "hud/ItemCollector.h"
#include "services/store/IAP.h"

namespace {

// For id "T1" the key is "iap_granted/T1"; with a different prefix, marks saved earlier would no
// longer be found.
std::string GrantedKey(const std::string& transactionId) {
    return PurchaseDispatcher::GRANTED_PREFIX + transactionId;
}

} // namespace

bool PurchaseDispatcher::IsGranted(const std::string& transactionId) const {
    // The set answers for this run even when SimplePrefs is unavailable; the saved mark answers
    // after a restart.
    if (_granted.contains(transactionId)) return true;
    const SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    return prefs && prefs->Get<bool>(GrantedKey(transactionId), false);
}

std::vector<RewardItem> PurchaseDispatcher::RewardsOf(const std::string& sku) const {
    // A source that answers with an empty list still wins over the catalogue; only a missing or
    // empty function falls through.
    if (auto it = _sources.find(sku); it != _sources.end() && it->second) return it->second();
    const IAPCatalogItem* item = _catalog ? _catalog(sku) : nullptr;
    return item ? item->Rewards : std::vector<RewardItem>{};
}

bool PurchaseDispatcher::Grant(const std::string& sku, const std::string& transactionId) {
    if (transactionId.empty()) {
        eng::Log::ErrorF("[PurchaseDispatcher] Grant({}): a purchase without a transaction id is not granted",
                         sku);
        return false;
    }
    if (IsGranted(transactionId)) {
        eng::Log::InfoF("[PurchaseDispatcher] Grant({}): transaction {} was granted before", sku,
                        transactionId);
        return false;
    }
    // Marked before anything is booked, so a nested call for the same transaction from a hook is
    // refused.
    _granted.insert(transactionId);
    if (!_sources.contains(sku) && !(_catalog && _catalog(sku)))
        eng::Log::ErrorF("[IAPEvents] OnPurchaseCompleteButton({}): Cannot find catalog item.", sku);

    Flight flight{sku, {}};
    DataManager* data = Main::Data();
    // Only rewards that AddRewardItem accepts are kept, so the hook, the booked record and the
    // flight all see the same list.
    for (const RewardItem& reward : RewardsOf(sku))
        if (data && data->AddRewardItem(reward)) flight.rewards.push_back(reward);
    _booked[transactionId] = flight.rewards;
    if (auto hook = _hooks.find(sku); hook != _hooks.end() && hook->second) hook->second(flight.rewards);
    // Moved last, because the booked copy and the hook need the rewards first.
    if (!flight.rewards.empty()) _flights.push_back(std::move(flight));

    if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set(GrantedKey(transactionId), true);
    _pending.insert(transactionId);

    if (!_flying) {
        _flying = true;
        Main::StartRoutine(FlyAsync(_life));
    }
    if (!_committing) {
        _committing = true;
        Main::StartRoutine(CommitAsync(_life));
    }
    OnGranted.Raise(sku);
    return true;
}

void PurchaseDispatcher::Acknowledge(const std::string& transactionId) {
    // A grant of this run not written yet is finished by its own commit.
    if (_pending.contains(transactionId)) return;
    Finish(transactionId);
}

void PurchaseDispatcher::Finish(const std::string& transactionId) {
    // The insert fails for an id already present, which makes a second call a no-op.
    if (!_finished.insert(transactionId).second) return;
    IAP::FinishTransaction(transactionId);
}

void PurchaseDispatcher::SetRewardSource(const std::string& sku, RewardSource source) {
    _sources[sku] = std::move(source);
}

void PurchaseDispatcher::RemoveRewardSource(const std::string& sku) {
    _sources.erase(sku);
}

void PurchaseDispatcher::SetGrantHook(const std::string& sku, GrantHook hook) {
    _hooks[sku] = std::move(hook);
}

// A transaction that booked nothing yields a pointer to an empty list, not null.
const std::vector<RewardItem>* PurchaseDispatcher::BookedRewards(const std::string& transactionId) const {
    auto it = _booked.find(transactionId);
    return it == _booked.end() ? nullptr : &it->second;
}

void PurchaseDispatcher::SetFlyOrigin(const std::string& sku, eng::Vec3 position) {
    _origins[sku] = position;
}

eng::Task<> PurchaseDispatcher::FlyAsync(std::weak_ptr<int> life) {
    // The buy button announces the purchase in the same delivery as the store's record, before or after it.
    co_await eng::NextFrame();
    if (life.expired()) co_return;
    // Cleared before the collecting, so a grant made from here on starts its own routine.
    _flying = false;
    std::vector<Flight> flights = std::move(_flights);
    _flights.clear();
    std::map<std::string, eng::Vec3> origins = std::move(_origins);
    _origins.clear();
    for (const Flight& flight : flights) {
        auto origin = origins.find(flight.sku);
        const eng::Vec3 start = origin != origins.end() ? origin->second : RewardOrigin::ScreenCentre();
        for (const RewardItem& reward : flight.rewards)
            ItemCollector::Collect(reward, start, true);
    }
}

eng::Task<> PurchaseDispatcher::CommitAsync(std::weak_ptr<int> life) {
    co_await eng::NextFrame();
    while (!life.expired() && !_pending.empty()) {
        // A copy, because grants can arrive during the wait. If B is granted while A is being
        // written, this round finishes only A, and B stays pending for the next round's save.
        const std::set<std::string> batch = _pending;
        Prefs::SaveAll(false);
        // Polled on the main thread: the records must not be touched from a worker while the game runs on.
        while (!life.expired() && PrefSystem::WritesPending())
            co_await eng::NextFrame();
        if (life.expired()) co_return;
        for (const std::string& transactionId : batch) {
            _pending.erase(transactionId);
            Finish(transactionId);
        }
    }
    // No wait lies between the empty check and this reset, so no grant can slip in unserved.
    if (!life.expired()) _committing = false;
}
