/*
 * Tells the purchase dispatcher what the event's products pay and what happens once they are
 * granted. Register ties a reward source and a grant hook to each sku; both work out the event
 * when they run, so they need no popup. MarkPurchaseEvent stores the event under the sku when a
 * purchase starts, PurchaseEvent reads it back with fallbacks, and the hooks clear it. Packages
 * then raise a purchase counter in the event's record, parade products the track's progress, and
 * listeners are told through OnMiniBoardUpdated.
 */
#include "miniboard/purchases/MiniBoardPurchases.h"

#include <optional>

#include "board/scene/GameContentsManager.h"
#include "data/IAP_SKU.h"
#include "data/LoadTable.h"
#include "data/MiniBoardEventScheduleSO.h"
#include "data/MiniBoardScheduleProperty.h"
#include "data/ParadeDataSO.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Log.h"
#include "features/PurchaseDispatcher.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "miniboard/screens/MiniBoardScreens.h"

namespace {

RewardItem Reward(RewardType type, int group, int value, int64_t qty) {
    RewardItem reward;
    reward.rewardType = type;
    reward.group = group;
    reward.value = value;
    reward.qty = qty;
    return reward;
}

const std::string_view PARADE_SKUS[] = {IAP_SKU::MINI_FESTIVAL_1, IAP_SKU::MINI_FESTIVAL_2,
                                        IAP_SKU::MINI_FESTIVAL_3, IAP_SKU::MINI_FESTIVAL_4,
                                        IAP_SKU::MINI_FESTIVAL_5};

MiniBoardEventPrefs* Record() {
    return Prefs::TryGet<MiniBoardEventPrefs>();
}

/// A paid row of the sku the purchase pays for when the track is not at it: the first one not claimed yet,
/// else the first one.
const ParadeCellProperty* AnyPaidRow(const ParadeDataSO& table, const std::string& sku, int progress) {
    const ParadeCellProperty* first = nullptr;
    for (size_t i = 0; i < table.properties.size(); ++i) {
        const ParadeCellProperty* row = table.properties[i].get();
        if (!row || row->cellType != ParadeCellType::Purchase || row->packageSku != sku) continue;
        // With paid rows of the sku at 2 and 6, progress 4 gives row 6; progress 7 gives row 2,
        // remembered in first in case no open row follows.
        if (int(i) >= progress) return row;
        if (!first) first = row;
    }
    return first;
}

} // namespace

// The callbacks hold their own copy of the sku, since they run after the loop's string is gone.
// The event is asked for only when a callback runs, so it is that of the purchase at hand, not the
// one at registration.
void MiniBoardPurchases::Register(PurchaseDispatcher& dispatcher) {
    for (MiniBoardPackageType package :
         {MiniBoardPackageType::DiaPackage, MiniBoardPackageType::EnergyPackage}) {
        const std::string sku = PackageSku(package);
        dispatcher.SetRewardSource(sku,
                                   [sku, package] { return PackageRewards(PurchaseEvent(sku), package); });
        dispatcher.SetGrantHook(sku, [sku](const std::vector<RewardItem>&) { OnPackageGranted(sku); });
    }
    for (std::string_view paradeSku : PARADE_SKUS) {
        const std::string sku(paradeSku);
        dispatcher.SetRewardSource(sku, [sku] { return ParadeRewards(sku); });
        dispatcher.SetGrantHook(
            sku, [sku](const std::vector<RewardItem>& booked) { OnParadeGranted(sku, booked); });
    }
}

std::string MiniBoardPurchases::PackageSku(MiniBoardPackageType type) {
    switch (type) {
    case MiniBoardPackageType::DiaPackage:
        return std::string(IAP_SKU::MINI_DIA_PKG);
    case MiniBoardPackageType::EnergyPackage:
        return std::string(IAP_SKU::MINI_ENERGY_PKG);
    default:
        return {};
    }
}

MiniBoardPackageType MiniBoardPurchases::PackageOf(const std::string& sku) {
    if (sku == IAP_SKU::MINI_DIA_PKG) return MiniBoardPackageType::DiaPackage;
    if (sku == IAP_SKU::MINI_ENERGY_PKG) return MiniBoardPackageType::EnergyPackage;
    return MiniBoardPackageType::None;
}

// A package pays currency plus event items whose group is the event type's number. The diamond
// package gives 700 diamonds, 100 items of level 1 and 2 each of levels 5, 6 and 7, so 106 items;
// the energy package gives 800 energy, then 60 and 1 each, so 63 items.
std::vector<RewardItem> MiniBoardPurchases::PackageRewards(MiniBoardEventType type,
                                                           MiniBoardPackageType package) {
    const int t = int(type);
    std::vector<RewardItem> rewards;
    int64_t levelOne = 0;
    int64_t highLevels = 0;
    switch (package) {
    case MiniBoardPackageType::DiaPackage:
        rewards.push_back(Reward(RewardType::Dia, 0, 0, 700));
        levelOne = 100;
        highLevels = 2;
        break;
    case MiniBoardPackageType::EnergyPackage:
        rewards.push_back(Reward(RewardType::Energy, 0, 0, 800));
        levelOne = 60;
        highLevels = 1;
        break;
    default:
        return {};
    }
    // Event items belong to an event's storage; a purchase without one keeps only its currency.
    if (type == MiniBoardEventType::None) return rewards;
    rewards.push_back(Reward(RewardType::MiniBoard, t, 1, levelOne));
    for (int level : {5, 6, 7})
        rewards.push_back(Reward(RewardType::MiniBoard, t, level, highLevels));
    return rewards;
}

int MiniBoardPurchases::PurchaseCount(MiniBoardEventType type, MiniBoardPackageType package) {
    MiniBoardEventPrefs* record = Record();
    if (!record || package == MiniBoardPackageType::None) return 0;
    // The count is kept under the package's name, so changing that name would lose touch with the
    // counts already saved.
    return record->GetPurchaseCount(type, Enums::ToString(package));
}

bool MiniBoardPurchases::CanBuyPackage(MiniBoardEventType type, MiniBoardPackageType package) {
    // The count must be below the limit, so purchase number PACKAGE_LIMIT is the last one allowed.
    return type != MiniBoardEventType::None && package != MiniBoardPackageType::None &&
           PurchaseCount(type, package) < PACKAGE_LIMIT;
}

// Kept in the prefs under the sku, so the grant can find the event without the screen that started
// the purchase. One sku holds one mark: a new purchase overwrites the earlier one.
void MiniBoardPurchases::MarkPurchaseEvent(const std::string& sku, MiniBoardEventType type) {
    if (SimplePrefs* prefs = Prefs::TryGet<SimplePrefs>())
        prefs->Set(EVENT_KEY_PREFIX + sku, Enums::ToString(type));
}

void MiniBoardPurchases::ClearPurchaseEvent(const std::string& sku) {
    if (SimplePrefs* prefs = Prefs::TryGet<SimplePrefs>())
        prefs->DeleteKey(EVENT_KEY_PREFIX + sku);
}

// The stored mark wins, because the current event may have changed since the purchase began; then
// comes the current event, then the schedule's active row. None means no event was found, and
// callers must handle it.
MiniBoardEventType MiniBoardPurchases::PurchaseEvent(const std::string& sku) {
    const SimplePrefs* prefs = Prefs::TryGet<SimplePrefs>();
    if (prefs) {
        const std::optional<MiniBoardEventType> marked =
            Enums::FromName<MiniBoardEventType>(prefs->Get(EVENT_KEY_PREFIX + sku, ""), false);
        if (marked && *marked != MiniBoardEventType::None) return *marked;
    }
    const GameContentsManager* contents = Main::GameContents();
    if (!contents) return MiniBoardEventType::None;
    if (contents->CurrentEventType() != MiniBoardEventType::None) return contents->CurrentEventType();
    // Delivered at start-up, before the schedule was first checked.
    const MiniBoardEventScheduleSO* schedule = contents->MiniBoardScheduleSo();
    const MiniBoardScheduleProperty* row = schedule ? schedule->GetActive() : nullptr;
    return row ? row->type : MiniBoardEventType::None;
}

void MiniBoardPurchases::OnPackageGranted(const std::string& sku) {
    // Read before the mark is cleared; afterwards only the fallbacks would be left, and they may
    // name another event.
    const MiniBoardEventType type = PurchaseEvent(sku);
    // Cleared on the error path too, so an old mark cannot steer a later purchase of the same sku.
    ClearPurchaseEvent(sku);
    MiniBoardEventPrefs* record = Record();
    if (!record || type == MiniBoardEventType::None) {
        eng::Log::ErrorF("[MiniBoardPurchases] {} was bought without an event: only its currency is granted",
                         sku);
        return;
    }
    // A purchase that arrives past the limit (one started before the limit was reached elsewhere) is still
    // the player's: it is granted and counted.
    record->AddPurchaseCount(type, Enums::ToString(PackageOf(sku)), 1);
    GameEvents::OnMiniBoardUpdated.Raise();
}

std::shared_ptr<ParadeDataSO> MiniBoardPurchases::ParadeTable(MiniBoardEventType type) {
    if (type == MiniBoardEventType::None) return nullptr;
    return LoadTable<ParadeDataSO>(PARADE_TABLE_PREFIX + MiniBoardScreens::LowerName(type));
}

// Returns the row at the track's progress only if it is a paid row of this very sku, else null. At
// progress 3 it is row 3 or nothing; a finished track, with its progress at the table's size, has
// none.
const ParadeCellProperty* MiniBoardPurchases::CurrentPaidRow(MiniBoardEventType type,
                                                             const std::string& sku) {
    const std::shared_ptr<ParadeDataSO> table = ParadeTable(type);
    MiniBoardEventPrefs* record = Record();
    if (!table || !record) return nullptr;
    const int progress = record->GetParadeProgress(type);
    if (progress < 0 || size_t(progress) >= table->properties.size()) return nullptr;
    const ParadeCellProperty* row = table->properties[size_t(progress)].get();
    if (!row || row->cellType != ParadeCellType::Purchase || row->packageSku != sku) return nullptr;
    return row;
}

// The current row comes first, since it is the one the grant hook claims; otherwise another row of
// the sku supplies the rewards, so a purchase off the current cell still pays. Without a table, a
// record or such a row the list is empty.
std::vector<RewardItem> MiniBoardPurchases::ParadeRewards(const std::string& sku) {
    const MiniBoardEventType type = PurchaseEvent(sku);
    if (const ParadeCellProperty* row = CurrentPaidRow(type, sku)) return row->rewards;
    const std::shared_ptr<ParadeDataSO> table = ParadeTable(type);
    MiniBoardEventPrefs* record = Record();
    const ParadeCellProperty* row =
        table && record ? AnyPaidRow(*table, sku, record->GetParadeProgress(type)) : nullptr;
    return row ? row->rewards : std::vector<RewardItem>{};
}

void MiniBoardPurchases::OnParadeGranted(const std::string& sku, const std::vector<RewardItem>& booked) {
    const MiniBoardEventType type = PurchaseEvent(sku);
    ClearPurchaseEvent(sku);
    const ParadeCellProperty* row = CurrentPaidRow(type, sku);
    if (!row) {
        // Paid for, so granted, but the track moves on only from the cell at its progress.
        eng::Log::WarningF(
            "[MiniBoardPurchases] {} is not the parade's current cell: granted, track unchanged", sku);
        GameEvents::OnMiniBoardUpdated.Raise();
        return;
    }
    MiniBoardEventPrefs* record = Record();
    const std::shared_ptr<ParadeDataSO> table = ParadeTable(type);
    // CurrentPaidRow gives a row only when it found both the record and the table, which is why
    // neither is checked here. The row was picked before the progress moves: at progress 3 the
    // report names row 3 while the record goes to 4.
    record->SetParadeProgress(type, record->GetParadeProgress(type) + 1);
    SendParadeClaimed(table->key, *row, booked);
    // Raised after the progress is stored, so that listeners read the new one.
    GameEvents::OnMiniBoardUpdated.Raise();
}

// Shared by direct claims and granted purchases, so both send the same fields. The rewards listed
// are those booked, which may be fewer than the row holds.
void MiniBoardPurchases::SendParadeClaimed(const std::string& key, const ParadeCellProperty& row,
                                           const std::vector<RewardItem>& booked) {
    EventManager* events = Main::Event();
    if (!events) return;
    sdk::Properties properties = sdk::NoProperties();
    properties["parade_id"] = key;
    properties["parade_index"] = row.index;
    properties["cell_type"] = Enums::ToString(row.cellType);
    properties["reward_info"] = events->GetRewardsArray(booked);
    events->SendEvent(PARADE_CLAIMED_EVENT, properties);
}
