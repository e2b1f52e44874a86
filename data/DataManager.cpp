/*
 * Applies grants and spends to the saved balances, experience and level, and reports them to the
 * action log and analytics. Initialize loads the tables and then the records, whose pointers the
 * other methods test before use. AddRewardItem routes a reward by its type to AddGold, AddDia,
 * AddExp, the energy service or an item record. A gain changes the stored value first, and
 * OnItemReceived moves the display value later; PrefSync makes the two equal again. Popups, the
 * store and the shop are reached through callbacks that may be empty.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include "data/CharacterDataSO.h"
#include "data/CutsceneDataSO.h"
#include "data/Def.h"
#include "data/GameActionType.h"
#include "data/InventoryDataSO.h"
#include "data/ItemDataSO.h"
#include "data/LevelUpDataSO.h"
#include "data/LoadTable.h"
#include "data/MetaDataSO.h"
#include "data/MiniBoardEventType.h"
#include "data/PassType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/RunningServices.h"
#include "engine/base/Calendar.h"
#include "engine/base/Log.h"
#include "frame/managers/EventManager.h"
#include "frame/types/IntPair.h"

namespace {

std::string TablePath(std::string_view suffix) {
    return std::string(DataManager::DATA_FOLDER) + std::string(suffix);
}

/// The action log counts 32-bit amounts; larger ones count as the largest.
int32_t CountValue(int64_t amount) {
    // Clamping comes before the cast, so 3,000,000,000 becomes 2,147,483,647 instead of wrapping,
    // and a negative amount counts as 0.
    return int32_t(std::clamp<int64_t>(amount, 0, std::numeric_limits<int32_t>::max()));
}

void CountAction(GameActionType type, int64_t amount) {
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) log->Action(type, "", CountValue(amount));
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
    // Compares with the room left instead of adding first, because unsigned addition wraps: with a
    // = 4,294,967,290 and b = 10 the room is 5, so the result is the maximum and not 4.
    return b > std::numeric_limits<uint32_t>::max() - a ? std::numeric_limits<uint32_t>::max() : a + b;
}

uint32_t ToExpAmount(int64_t amount) {
    // A negative amount becomes 0; cast directly, it would turn into a huge gain.
    return uint32_t(std::clamp<int64_t>(amount, 0, std::numeric_limits<uint32_t>::max()));
}

void AddToDisplay(PrefValue<int64_t>& value, int64_t amount) {
    int64_t shown = 0;
    // A sum outside the 64-bit range stops at the limit it was heading for: only a positive amount
    // can overflow upwards, only a negative one downwards.
    if (__builtin_add_overflow(value.DisplayValue(), amount, &shown))
        shown = amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    value.SetDisplayValue(shown);
}

void LogMissing(std::string_view service) {
    eng::Log::WarningF("[DataManager] {} is not connected", service);
}

/// The day of the month (1 to 31) of a UTC time value; 0 when it cannot be read.
int DayOfMonth(int64_t timeValue) {
    const std::optional<int64_t> ticks = eng::Calendar::TicksFromBinary(timeValue);
    return ticks ? eng::Calendar::FromTicks(*ticks).day : 0;
}

} // namespace

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

bool DataManager::Initialize() {
    if (!CoreManager::Initialize()) return false;
    // Standard exceptions from a table are caught inside LoadDataSos, so the records are still
    // loaded and the result is still true after such a failure.
    LoadDataSos();
    PrefsInitialize();
    return true;
}

void DataManager::Clear() {
    CoreManager::Clear();
}

void DataManager::LoadDataSos() {
    // One try covers all six loads. If the level table throws, the item and character tables stay
    // loaded, and the level table and the three after it keep what they held before, null on a
    // first load.
    try {
        _itemDataSo = LoadTable<ItemDataSO>(TablePath("/merge_item"));
        _characterDataSo = LoadTable<CharacterDataSO>(TablePath("/character"));
        _levelUpDataSo = LoadTable<LevelUpDataSO>(TablePath("/level_up"));
        _metaDataSo = LoadTable<MetaDataSO>(TablePath("/meta"));
        _cutsceneDataSo = LoadTable<CutsceneDataSO>(TablePath("/cutscene"));
        _inventoryDataSo = LoadTable<InventoryDataSO>(TablePath("/inven_cost"));
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[DataManager] Error while loading data sos : {}", e.what());
    }
}

void DataManager::PrefsInitialize() {
    Prefs::Initialize();
    // These raw pointers are kept for later calls and not deleted here.
    _currency = Prefs::Get<CurrencyPrefs>();
    _itemStorage = Prefs::Get<ItemStoragePrefs>();
    _play = Prefs::Get<PlayPrefs>();
    // The time is written only while it holds the not-set value, so a first session already
    // recorded is not overwritten.
    if (_play && _play->FirstSessionTime() == Def::TimeMin()) _play->SetFirstSessionTime(Def::TimeCurrent());
}

void DataManager::SetServices(Services services) {
    // Replaces the whole set: a callback left empty in the argument drops the one held before,
    // including an energy service given through SetUseEnergy. To change a single callback, start
    // from a copy of GetServices().
    _services = std::move(services);
}

void DataManager::SetUseEnergy(std::function<bool(std::string_view reason, int64_t amount)> useEnergy) {
    _services.useEnergy = std::move(useEnergy);
}

const ItemDataSO* DataManager::ItemDataSo() const {
    if (!_itemDataSo) eng::Log::Error("[DataManager] ItemDataSo is null");
    return _itemDataSo.get();
}

// A negative amount spends. The total is worked out and checked before anything is written, so a
// false result leaves the balance as it was. With 100 gold, -30 stores 70 and returns true, while
// -130 would give -30, so the popup service is called and the result is false.
bool DataManager::AddGold(int64_t amount) {
    if (!_currency) {
        eng::Log::Error("[DataManager] AddGold(): the currency record is not loaded");
        return false;
    }
    PrefValue<int64_t>& gold = _currency->Gold();
    int64_t total = 0;
    // Signed overflow is undefined in C++, so the builtin does the addition and reports overflow
    // instead.
    if (__builtin_add_overflow(gold.Value(), amount, &total)) {
        eng::Log::ErrorF("[DataManager] AddGold({}): the balance would overflow", amount);
        return false;
    }
    if (total < 0) {
        if (_services.openLowGold)
            _services.openLowGold();
        else
            LogMissing("The low-gold popup");
        return false;
    }
    gold.SetValue(total);
    if (amount < 0) {
        // No reward icon lands for a spend, so nothing else would move the display value at this
        // point.
        gold.DisplayValueSync();
        // The negation cannot overflow: the smallest 64-bit amount added to even the largest
        // balance gives -1, which was refused above.
        CountAction(GameActionType::USE_GOLD, -amount);
    }
    return true;
}

// Follows the same steps as AddGold, but a shortage leads to OpenDiamondShortage, which picks the
// screen to show.
bool DataManager::AddDia(int64_t amount) {
    if (!_currency) {
        eng::Log::Error("[DataManager] AddDia(): the currency record is not loaded");
        return false;
    }
    PrefValue<int64_t>& dia = _currency->Dia();
    int64_t total = 0;
    if (__builtin_add_overflow(dia.Value(), amount, &total)) {
        eng::Log::ErrorF("[DataManager] AddDia({}): the balance would overflow", amount);
        return false;
    }
    if (total >= 0) {
        dia.SetValue(total);
        if (amount < 0) {
            dia.DisplayValueSync();
            CountAction(GameActionType::USE_DIA, -amount);
        }
        return true;
    }
    OpenDiamondShortage();
    return false;
}

// Chooses between the one-time offer and the shop. Without a store callback the offer counts as
// unavailable, so the shop is chosen.
void DataManager::OpenDiamondShortage() {
    bool offerAvailable = false;
    if (_services.isProductAvailable)
        offerAvailable = _services.isProductAvailable(ONLY_ONE_CHANCE_SKU, true);
    else
        LogMissing("The store");
    if (offerAvailable) {
        if (_services.openOnlyOneChance)
            _services.openOnlyOneChance();
        else
            LogMissing("The one-time offer popup");
        return;
    }
    // Sent before openShop runs, so the event reads the action log as it stood before this
    // opening. The offer path above sends no shop event.
    SendShopOpenEvent("diamond_shortage");
    if (_services.openShop)
        _services.openShop();
    else
        LogMissing("The shop");
}

void DataManager::SendShopOpenEvent(std::string_view trigger) {
    EventManager* events = RunningServices::Events();
    if (!events) return;
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    sdk::Properties properties = sdk::NoProperties();
    properties["shop_tab"] = "packages";
    properties["shop_open_trigger"] = std::string(trigger);
    // True once the shop has been opened before, despite the name: the dashboards read it this way.
    properties["is_first_shop_open"] = log && log->IsActionInvoked(GameActionType::OPEN_SHOP, "");
    events->SendEvent("te_shop_open", properties);
}

// A row that needs 0 experience would be covered by any amount. Treating it like a missing row
// makes its level the top one for both levelling loops and keeps GetCurrentExpRatio from dividing
// by zero.
const LevelUpProperty* DataManager::PassableRow(uint32_t level) const {
    const LevelUpProperty* row = _levelUpDataSo ? _levelUpDataSo->GetLevelUpData(level) : nullptr;
    return row && row->exp > 0 ? row : nullptr;
}

// Adds the whole amount first, then pays for levels one at a time until the rest no longer covers
// the next. Say level 3 needs 100, level 4 needs 150 and level 5 needs 200: with 80 held, a gain
// of 200 makes 280, which leaves 180 at level 4 and 30 at level 5, where the loop stops.
void DataManager::AddExp(uint32_t amount) {
    if (!_play) {
        eng::Log::Error("[DataManager] AddExp(): the play record is not loaded");
        return;
    }
    PrefValue<uint32_t>& exp = _play->Exp();
    PrefValue<uint32_t>& level = _play->Level();
    exp.SetValue(SaturatingAdd(exp.Value(), amount));
    CountAction(GameActionType::ADD_EXP, amount);

    // Read once before the loop, so when one gain passes several levels, each event carries the
    // level held before the gain.
    const uint32_t previous = level.Value();
    while (true) {
        const LevelUpProperty* row = PassableRow(level.Value());
        // At the top level the experience stays added and is not spent. PassableRow returns null
        // for two reasons, so the table is asked again to log which one applies.
        if (!row) {
            const bool hasRow = _levelUpDataSo && _levelUpDataSo->GetLevelUpData(level.Value());
            eng::Log::ErrorF("[DataManager] Level {} is the top level: {}", level.Value(),
                             hasRow ? "its row needs no experience" : "the level table has no row for it");
            break;
        }
        if (exp.Value() < row->exp) break;
        const uint32_t required = row->exp;
        level.SetValue(level.Value() + 1);
        SendAccountLevel(previous, level.Value(), required);
        exp.SetValue(exp.Value() - required);
    }
}

// Gathers a snapshot of progress from several records into one event. A record that is missing
// gives zero or an empty list for its own properties and does not hold the event back.
void DataManager::SendAccountLevel(uint32_t previousLevel, uint32_t newLevel, uint32_t required) const {
    EventManager* events = RunningServices::Events();
    // Tested first, so the collections are not counted for an event that would not be sent.
    if (!events || !events->IsEnabled()) return;
    PassPrefs* pass = Prefs::Get<PassPrefs>();
    const MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    const InventoryPrefs* inventory = Prefs::Get<InventoryPrefs>();

    // Items and characters are summed into one completion rate: 30 of 100 items and 5 of 20
    // characters give 35 / 120, about 0.29. If neither table can be counted, total stays 0 and the
    // rate is set to 0 without dividing.
    int registered = 0;
    int total = 0;
    if (log && _itemDataSo) {
        int items = 0;
        int itemTotal = 0;
        _itemDataSo->GetCollectionRegistrationInfo(
            [log](int group, int value) { return log->IsRegisteredItem(group, value); }, items, itemTotal);
        registered += items;
        total += itemTotal;
    }
    if (log && _characterDataSo) {
        int characters = 0;
        int characterTotal = 0;
        _characterDataSo->GetCollectionRegistrationInfo(
            [log](int id) {
                // A character counts as registered once its own counter, such as "character/7", is
                // above zero.
                return log->GetActionCount(GameActionType::COLLECTION_REGISTER,
                                           fmt::format("character/{}", id)) > 0;
            },
            characters, characterTotal);
        registered += characters;
        total += characterTotal;
    }

    sdk::Properties properties = sdk::NoProperties();
    properties["previous_level"] = previousLevel;
    properties["new_level"] = newLevel;
    properties["total_exp_required"] = required;
    properties["attendance_pass_progress"] = pass ? pass->GetHighestReachedIndex(PassType::Attendance) : 0;
    properties["merge_pass_progress"] = pass ? pass->GetHighestReachedIndex(PassType::Merge) : 0;
    properties["order_pass_progress"] = pass ? pass->GetHighestReachedIndex(PassType::Order) : 0;
    properties["total_chapters_completed"] = meta ? meta->GetCompletedChapterCount() : 0u;
    properties["total_merge_count"] = log ? log->GetCumulativeCount(GameActionType::MERGE, "") : 0;
    properties["unlocked_content_list"] = GetLevelUnlockTutorials(newLevel);
    properties["inventory_snapshot"] =
        inventory ? eng::Json(inventory->InventorySnapShot()) : eng::Json::array();
    properties["collection_completion_rate"] = total > 0 ? float(registered) / float(total) : 0.0f;
    // The day of the month of the first session, not a count of days: the dashboards read it this way.
    properties["days_since_install"] = _play ? DayOfMonth(_play->FirstSessionTime()) : 0;
    events->SendEvent("te_account_level", properties);
}

// Gold and diamond quantities are passed on with their sign, so a negative one is a spend and can
// be refused.
bool DataManager::AddRewardItem(const RewardItem& item) {
    switch (item.rewardType) {
    case RewardType::Gold:
        return AddGold(item.qty);
    case RewardType::Dia:
        return AddDia(item.qty);
    case RewardType::Energy:
        if (!_services.useEnergy) {
            LogMissing("The energy manager");
            return false;
        }
        // The energy service takes a negative amount as a gain, so a reward of 20 is passed as
        // -20. The smallest 64-bit value has no positive counterpart and must be refused before
        // the negation.
        if (item.qty == std::numeric_limits<int64_t>::min()) return false;
        return _services.useEnergy(ENERGY_REWARD_REASON, -item.qty);
    case RewardType::BoardItem:
        if (!_itemStorage) {
            eng::Log::Error("[DataManager] AddRewardItem(): the item storage record is not loaded");
            return false;
        }
        // Makes one Push for each piece, so a quantity of 3 makes three. Zero or less pushes
        // nothing and still returns true.
        for (int64_t i = 0; i < item.qty; ++i)
            _itemStorage->Push(IntPair{item.group, item.value});
        return true;
    case RewardType::MiniBoard:
        if (MiniBoardEventPrefs* miniBoard = Prefs::Get<MiniBoardEventPrefs>()) {
            // Here the reward's group selects the mini-board event, whereas for a board item it is
            // half of the item's identity.
            miniBoard->AddItemStorage(MiniBoardEventType(item.group), item.value, item.qty);
            return true;
        }
        return false;
    case RewardType::Exp:
        // Refused before the conversion, which would turn a negative quantity into 0 and let the
        // call report a grant.
        if (item.qty <= 0) return false;
        AddExp(ToExpAmount(item.qty));
        return true;
    default:
        return false;
    }
}

void DataManager::OnItemReceived(RewardType type, int64_t amount) {
    if (!_currency) return;
    switch (type) {
    case RewardType::Gold:
        AddToDisplay(_currency->Gold(), amount);
        break;
    case RewardType::Energy:
        AddToDisplay(_currency->Energy(), amount);
        break;
    case RewardType::Dia:
        AddToDisplay(_currency->Dia(), amount);
        break;
    case RewardType::Exp:
        AddExpDisplay(ToExpAmount(amount));
        break;
    // Board and mini-board items have no display value here, so their icons change nothing.
    default:
        break;
    }
}

// Runs the loop of AddExp on the displayed numbers, without events, counting or a log entry at the
// top level. Shown at level 3 with 80 of 100, an icon worth 30 moves the display to level 4 with
// 10.
void DataManager::AddExpDisplay(uint32_t amount) {
    if (!_play) return;
    PrefValue<uint32_t>& exp = _play->Exp();
    PrefValue<uint32_t>& level = _play->Level();
    exp.SetDisplayValue(SaturatingAdd(exp.DisplayValue(), amount));
    while (const LevelUpProperty* row = PassableRow(level.DisplayValue())) {
        if (exp.DisplayValue() < row->exp) break;
        level.SetDisplayValue(level.DisplayValue() + 1);
        exp.SetDisplayValue(exp.DisplayValue() - row->exp);
    }
}

// Display values otherwise wait for OnItemReceived, so a gain whose icon did not land would stay
// hidden without this.
void DataManager::PrefSync() {
    if (_currency) {
        _currency->Energy().DisplayValueSync();
        _currency->Dia().DisplayValueSync();
        _currency->Gold().DisplayValueSync();
    }
    if (_play) {
        _play->Level().DisplayValueSync();
        _play->Exp().DisplayValueSync();
    }
}

// An empty callback adds no keys, and a key returned by both callbacks appears twice.
std::vector<std::string> DataManager::GetLevelUnlockTutorials(uint32_t level) const {
    std::vector<std::string> keys;
    if (_services.boardTutorialKeys) keys = _services.boardTutorialKeys(level);
    if (_services.metaTutorialKeys) {
        std::vector<std::string> meta = _services.metaTutorialKeys(level);
        keys.insert(keys.end(), meta.begin(), meta.end());
    }
    return keys;
}

// Both numbers are display values, so the ratio moves as icons land and not when the experience is
// granted: 30 shown of 120 needed gives 0.25.
float DataManager::GetCurrentExpRatio() const {
    if (!_play) return 0.0f;
    const LevelUpProperty* row = PassableRow(_play->Level().DisplayValue());
    return row ? float(_play->Exp().DisplayValue()) / float(row->exp) : 0.0f;
}
