/*
 * Turns a resource path into a CSV path under the shipped tables folder and reads its rows for the
 * LoadTable template, which keeps the finished tables.
 */
#include "data/LoadTable.h"

#include <filesystem>

#include "data/CSVReader.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"

std::string TableLoader::TableName(std::string_view resourcePath) {
    const std::size_t slash = resourcePath.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
    // Compared after the folder part is cut off, so these two names are translated whatever folder
    // precedes them.
    if (name == "DefaultBoardData") return "default_board";
    if (name == "OrderWaveDatabase") return "order_wave";
    return std::string(name);
}

std::string TableLoader::TablePath(std::string_view resourcePath) {
    return eng::AssetRoots::ShippedPath("tables/" + TableName(resourcePath) + ".csv");
}

std::optional<std::vector<CsvRowMap>> TableLoader::ReadRows(std::string_view resourcePath) {
    const std::string path = TablePath(resourcePath);
    std::vector<CsvRowMap> rows = CSVReader::Read(path, false);
    std::error_code ec;
    // No rows can mean a missing file or a table without data. Only the missing file becomes
    // nullopt; the other goes on as an empty table.
    if (rows.empty() && !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return rows;
}

void TableLoader::LogSkippedRow(std::string_view resourcePath, std::size_t rowIndex, std::string_view why) {
    if (why.empty())
        eng::Log::ErrorF("[LoadTable] {}: data row {} left out", resourcePath, rowIndex + 1);
    else
        eng::Log::ErrorF("[LoadTable] {}: data row {} left out: {}", resourcePath, rowIndex + 1, why);
}
