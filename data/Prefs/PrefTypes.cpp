/*
 * Turns a record key into the function pair that loads and snapshots the matching class, by
 * scanning one fixed table. The table is built on the first call and lives until the program ends,
 * so callers may keep the returned pointer.
 */
#include "data/Prefs/PrefTypes.h"

#include <array>

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/CustomerQuestPrefs.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/SimplePrefs.h"

const PrefType* FindPrefType(std::string_view key) {
    // The count must equal the number of entries: a larger one would leave entries with a null
    // key, which the comparison below would read.
    static const std::array<PrefType, 16> types = {
        PrefType::Of<PlayPrefs>(),      PrefType::Of<CurrencyPrefs>(),    PrefType::Of<BoardPrefs>(),
        PrefType::Of<OrderPrefs>(),     PrefType::Of<ItemStoragePrefs>(), PrefType::Of<InventoryPrefs>(),
        PrefType::Of<MetaPrefs>(),      PrefType::Of<DLCPrefs>(),         PrefType::Of<ActionLogPrefs>(),
        PrefType::Of<IAPPrefs>(),       PrefType::Of<PassPrefs>(),        PrefType::Of<CustomerQuestPrefs>(),
        PrefType::Of<DailyGiftPrefs>(), PrefType::Of<DailyQuestPrefs>(),  PrefType::Of<MiniBoardEventPrefs>(),
        PrefType::Of<SimplePrefs>(),
    };
    // By reference, because the address returned must be the table's own entry and not a copy's.
    for (const PrefType& type : types)
        if (key == type.key) return &type;
    return nullptr;
}
