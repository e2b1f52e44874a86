#pragma once
/// The game's analytics entry point: custom events, purchases and ad revenue fanned out to three services.
#include <memory>
#include <string>

#include "engine/base/KeyValueStore.h"
#include "engine/core/Object.h"
#include "sdk/AdMediation.h"
#include "sdk/Store.h"
#include "services/ads/AdvertisementType.h"
#include "services/analytics/AnalysisPresenter.h"
#include "services/analytics/AnalysisSettings.h"
#include "services/analytics/AnalysisType.h"

class AnalysisEventDispatcher;

/// Initialize runs once at start-up before any other call; calls before it are dropped with a warning.
/// A purchase (by transaction id) is reported once, however many times it arrives, also across restarts: the
/// ids reported are kept in REPORTED_FILE of the data folder. Main thread.
class Analysis {
public:
    static constexpr const char* REPORTED_FILE = "reported_purchases.json";

    /// Makes the services and their presenter; with either automatic switch on, also the hidden object
    /// "[ANALYSIS EVENT DISPATCHER]" that reports ad revenue and completed purchases.
    static void Initialize(const AnalysisSettings& settings);
    static void LogEvent(const std::string& eventName, const std::string& paramValue,
                         AnalysisType analysisType);
    /// A record without product data is skipped with a warning.
    static void LogIAPEvent(const std::string& storeKey, const sdk::PurchaseRecord& purchase);
    static void LogMediationRevenue(const sdk::AdInfo& adInfo, AdvertisementType adType);

    static bool IsInitialized() { return _presenter != nullptr; }
    /// Forgets the presenter and reported purchases and destroys the dispatcher (tests).
    static void ResetForTests();

private:
    static bool Ready(const char* what);
    /// False when the transaction was reported before; otherwise remembers it, saved at once.
    static bool MarkReported(const std::string& transactionId);

    static inline std::unique_ptr<AnalysisPresenter> _presenter;
    static inline std::unique_ptr<eng::KeyValueTable> _reportedTransactions;
    static inline eng::WeakRef<AnalysisEventDispatcher> _dispatcher;
};
