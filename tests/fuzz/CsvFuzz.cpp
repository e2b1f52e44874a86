// libFuzzer target for the tables: arbitrary text read as a table file by the CSV reader, every cell through
// the cell converters, and the rows through every table's row reader and its table, the starting board and
// the order waves. Nothing may crash; a bad row is left out.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "board/orders/OrderWaveDatabase.h"
#include "data/CharacterDataSO.h"
#include "data/ConvertValue.h"
#include "data/CSVReader.h"
#include "data/CustomerQuestSO.h"
#include "data/CutsceneDataSO.h"
#include "data/DailyGiftDataSO.h"
#include "data/DailyQuestSO.h"
#include "data/DefaultBoardData.h"
#include "data/InventoryDataSO.h"
#include "data/ItemDataSO.h"
#include "data/LevelUpDataSO.h"
#include "data/MetaDataSO.h"
#include "data/MiniBoardEventScheduleSO.h"
#include "data/ParadeDataSO.h"
#include "data/PassDataSO.h"
#include "engine/base/Log.h"
#include "frame/types/RewardType.h"

namespace {

/// The table text lives in a memory file, so the reader opens it by path like a shipped table.
int g_file = -1;
std::string g_path;

/// Each row through the table's reader, kept or left out as the loader does.
template <class T> void Fill(const std::vector<CsvRowMap>& rows) {
    T table;
    table.Clear();
    for (const CsvRowMap& map : rows) {
        auto row = std::make_shared<typename T::Row>();
        try {
            if (row->FromCsv(map)) table.AddItem(row);
        } catch (const std::exception&) {
        }
    }
}

void Convert(const CsvValue& cell) {
    ConvertValue::ToInt(cell);
    ConvertValue::ToUInt(cell);
    ConvertValue::ToLong(cell);
    ConvertValue::ToMinorInt(cell);
    ConvertValue::ToFloat(cell);
    ConvertValue::ToIntArray(cell);
    ConvertValue::ToFloatArray(cell);
    ConvertValue::ToStringArray(cell);
    ConvertValue::ToEnum<RewardType>(cell, RewardType::None);
    ConvertValue::ToShortArray(cell);
    ConvertValue::ToUIntArray(cell);
    ConvertValue::ParseItemArray(cell);
    try {
        ConvertValue::ToIntPair(cell);
        ConvertValue::ParseItem(cell);
        ConvertValue::ExtractValueAtIndex<int32_t>(cell.Text(), "_", 1);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetConsole(false);
    g_file = memfd_create("table.csv", 0);
    g_path = "/proc/self/fd/" + std::to_string(g_file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_file < 0 || ftruncate(g_file, 0) != 0 || pwrite(g_file, data, size, 0) != ssize_t(size)) return 0;
    for (bool skipFirst : {false, true}) {
        const std::vector<CsvRowMap> rows = CSVReader::Read(g_path, skipFirst);
        for (const CsvRowMap& row : rows)
            for (const auto& [column, cell] : row)
                Convert(cell);
        if (skipFirst) continue;
        Fill<ItemDataSO>(rows);
        Fill<CharacterDataSO>(rows);
        Fill<LevelUpDataSO>(rows);
        Fill<MetaDataSO>(rows);
        Fill<CutsceneDataSO>(rows);
        Fill<InventoryDataSO>(rows);
        Fill<CustomerQuestSO>(rows);
        Fill<DailyQuestSO>(rows);
        Fill<DailyGiftDataSO>(rows);
        Fill<MiniBoardEventScheduleSO>(rows);
        Fill<ParadeDataSO>(rows);
        Fill<PassDataSO>(rows);
        try {
            DefaultBoardData::Build(rows);
            OrderWaveDatabase::Build(rows);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
