#pragma once
/// The event's paid products: its two packages and the paid cells of its parade. What a purchase grants
/// depends on the event it was bought for, so the purchase dispatcher asks here at grant time, once per
/// transaction, also for a purchase delivered again after a restart; the screens only show and start them.
#include <memory>
#include <string>
#include <vector>

#include "data/MiniBoardEventType.h"
#include "frame/types/RewardItem.h"
#include "miniboard/purchases/MiniBoardPackageType.h"

class ParadeCellProperty;
class ParadeDataSO;
class PurchaseDispatcher;

/// Main thread only.
class MiniBoardPurchases {
public:
    /// Purchases of each package per event.
    static constexpr int PACKAGE_LIMIT = 6;
    /// SimplePrefs text: the event a purchase of the sku (this prefix and the sku) was started for.
    static constexpr const char* EVENT_KEY_PREFIX = "miniboard_purchase_event/";
    static constexpr const char* PARADE_TABLE_PREFIX = "parade_";
    static constexpr const char* PARADE_CLAIMED_EVENT = "te_parade_cell_claimed";

    /// Lets the dispatcher grant the two packages and the five parade products.
    static void Register(PurchaseDispatcher& dispatcher);

    static std::string PackageSku(MiniBoardPackageType type);
    /// None for any other sku.
    static MiniBoardPackageType PackageOf(const std::string& sku);
    /// The package's contents in grant order; none for None. Without an event only its diamonds or energy.
    static std::vector<RewardItem> PackageRewards(MiniBoardEventType type, MiniBoardPackageType package);
    static int PurchaseCount(MiniBoardEventType type, MiniBoardPackageType package);
    /// Purchases left below the limit.
    static bool CanBuyPackage(MiniBoardEventType type, MiniBoardPackageType package);

    /// A purchase of the sku starts from a screen of this event (saved with the records).
    static void MarkPurchaseEvent(const std::string& sku, MiniBoardEventType type);
    /// The event a grant of the sku goes to: the one its purchase was started for, else the current one,
    /// else the one the schedule has running now; None without any.
    static MiniBoardEventType PurchaseEvent(const std::string& sku);

    /// The event's parade table ("parade_" + the lower-case type name); null when missing.
    static std::shared_ptr<ParadeDataSO> ParadeTable(MiniBoardEventType type);
    /// The cell of the track at the event's saved progress when it is the sku's paid cell; else null.
    static const ParadeCellProperty* CurrentPaidRow(MiniBoardEventType type, const std::string& sku);
    /// "te_parade_cell_claimed" for a claimed row and what it booked.
    static void SendParadeClaimed(const std::string& key, const ParadeCellProperty& row,
                                  const std::vector<RewardItem>& booked);

private:
    static std::vector<RewardItem> ParadeRewards(const std::string& sku);
    static void OnParadeGranted(const std::string& sku, const std::vector<RewardItem>& booked);
    static void OnPackageGranted(const std::string& sku);
    static void ClearPurchaseEvent(const std::string& sku);
};
