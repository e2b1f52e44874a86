#include "data/LoadTable.h"

#include <filesystem>

#include "data/CSVReader.h"
#include "engine/base/Log.h"

std::string TableLoader::TableName(std::string_view resourcePath) {
    const std::size_t slash = resourcePath.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
    if (name == "DefaultBoardData") return "default_board";
    if (name == "OrderWaveDatabase") return "order_wave";
    return std::string(name);
}

std::string TableLoader::TablePath(std::string_view resourcePath) {
    return std::string(QH_ASSETS_DIR "/tables/") + TableName(resourcePath) + ".csv";
}

std::optional<std::vector<CsvRowMap>> TableLoader::ReadRows(std::string_view resourcePath) {
    const std::string path = TablePath(resourcePath);
    std::vector<CsvRowMap> rows = CSVReader::Read(path, false);
    std::error_code ec;
    if (rows.empty() && !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return rows;
}

void TableLoader::LogSkippedRow(std::string_view resourcePath, std::size_t rowIndex) {
    eng::Log::ErrorF("[LoadTable] {}: data row {} left out", resourcePath, rowIndex + 1);
}
