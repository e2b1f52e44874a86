/*
 * Routes events, purchases and ad revenue to the analytics presenter through static calls. Each
 * call first checks that the presenter exists, then has AnalysisServiceFactory turn the raw values
 * into event data, and hands that on. Purchases also pass a table of transaction ids, kept on
 * disk, which filters out repeats. When automatic sending is on, a hidden dispatcher object feeds
 * ad revenue and purchases into these same methods.
 */
#include "services/analytics/Analysis.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/analytics/AnalysisEventDispatcher.h"
#include "services/analytics/AnalysisServiceFactory.h"

void Analysis::Initialize(const AnalysisSettings& settings) {
    _presenter = std::make_unique<AnalysisPresenter>(AnalysisServiceFactory::CreateServices());
    // The previous dispatcher goes first, so that a second Initialize does not leave two of them
    // reporting the same revenue.
    if (AnalysisEventDispatcher* old = _dispatcher.Get()) eng::GameObject::Destroy(old->GetGameObject());
    _dispatcher.Reset();
    // Only the automatic reports need the dispatcher; direct calls work without it, as the
    // presenter is already made.
    if (!settings.AutoSendADSRevenue && !settings.AutoSendIAPRevenue) return;
    eng::GameObject* object =
        eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), AnalysisEventDispatcher::OBJECT_NAME);
    if (!object) return;
    object->SetHidden(true);
    auto* dispatcher = object->AddComponent<AnalysisEventDispatcher>();
    // The component's switches start as false, so it listens to nothing until this call.
    dispatcher->Initialize(settings);
    _dispatcher = dispatcher;
}

bool Analysis::Ready(const char* what) {
    if (_presenter) return true;
    eng::Log::WarningF("[Analysis] Not initialized; {} dropped.", what);
    return false;
}

void Analysis::LogEvent(const std::string& eventName, const std::string& paramValue,
                        AnalysisType analysisType) {
    if (!Ready("event")) return;
    _presenter->LogEvent(AnalysisServiceFactory::CreateEventData(eventName, paramValue), analysisType);
}

// The order of checks matters: the id is marked only after the presenter and product checks pass,
// so a purchase dropped by either can still be reported when it arrives again.
void Analysis::LogIAPEvent(const std::string& storeKey, const sdk::PurchaseRecord& purchase) {
    if (!Ready("purchase")) return;
    if (purchase.product.id.empty()) {
        eng::Log::Warning("[Analysis] A purchase without product data is skipped.");
        return;
    }
    // A purchase with an empty transaction id cannot be recognised as a repeat, so it skips the
    // table and is logged on each arrival.
    if (!purchase.transactionId.empty() && !MarkReported(purchase.transactionId)) {
        eng::Log::InfoF("[Analysis] The purchase of {} was reported already.", purchase.product.id);
        return;
    }
    _presenter->LogIAPEvent(AnalysisServiceFactory::CreateIAPEventData(storeKey, purchase));
}

bool Analysis::MarkReported(const std::string& transactionId) {
    // The table is loaded on first use, which brings back the ids saved by earlier runs. For a new
    // id "T1" the first call gives true and the next one false.
    if (!_reportedTransactions) {
        _reportedTransactions = std::make_unique<eng::KeyValueTable>(REPORTED_FILE);
        _reportedTransactions->Load();
    }
    if (_reportedTransactions->Has(transactionId)) return false;
    _reportedTransactions->SetInt(transactionId, 1);
    (void)_reportedTransactions->Save();
    return true;
}

void Analysis::LogMediationRevenue(const sdk::AdInfo& adInfo, AdvertisementType adType) {
    if (!Ready("ad revenue")) return;
    _presenter->LogAdRevenue(AnalysisServiceFactory::CreateFromMediation(adInfo, adType));
}

void Analysis::ResetForTests() {
    if (AnalysisEventDispatcher* dispatcher = _dispatcher.Get())
        eng::GameObject::DestroyImmediate(dispatcher->GetGameObject());
    _dispatcher.Reset();
    _presenter.reset();
    _reportedTransactions.reset();
}
