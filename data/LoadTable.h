#pragma once
/// Loads a table asset by its resource path from the shipped CSV files, once per path.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvValue.h"

/// Where the tables live and how their rows are read.
class TableLoader {
public:
    /// The file name without extension: the part after the last '/' ("DataSO/merge_item" is merge_item,
    /// a popup's "parade_snowflake" stays itself); the root assets "DefaultBoardData" and
    /// "OrderWaveDatabase" are default_board and order_wave.
    static std::string TableName(std::string_view resourcePath);
    /// QH_ASSETS_DIR "/tables/<name>.csv".
    static std::string TablePath(std::string_view resourcePath);
    /// The rows of the table's file; nothing when the file is missing (logged by the CSV reader).
    static std::optional<std::vector<CsvRowMap>> ReadRows(std::string_view resourcePath);
    static void LogSkippedRow(std::string_view resourcePath, std::size_t rowIndex);
};

/// The table of the resource path, read on the first call and the same object on every later one; null when
/// its file is missing. A BaseDataSo table (one with a Row type) is cleared and filled row by row, leaving
/// out rows whose import fails, then its OnLoaded (when it has one) checks the rows together; a table with a
/// `key` field gets the table's name as its key. Any other T
/// builds itself from the rows with a static Build(rows).
template <class T> std::shared_ptr<T> LoadTable(std::string_view resourcePath) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<T>, std::less<>> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(resourcePath); it != loaded.end()) return it->second;

    std::optional<std::vector<CsvRowMap>> rows = TableLoader::ReadRows(resourcePath);
    if (!rows) return nullptr;
    std::shared_ptr<T> table;
    if constexpr (requires { typename T::Row; }) {
        table = std::make_shared<T>();
        table->Clear();
        if constexpr (requires(T & t) { t.key = std::string(); })
            table->key = TableLoader::TableName(resourcePath);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            auto row = std::make_shared<typename T::Row>();
            if (row->FromCsv((*rows)[i]))
                table->AddItem(row);
            else
                TableLoader::LogSkippedRow(resourcePath, i);
        }
        if constexpr (requires(T & t) { t.OnLoaded(); }) table->OnLoaded();
    } else {
        table = T::Build(*rows);
    }
    loaded.emplace(std::string(resourcePath), table);
    return table;
}
