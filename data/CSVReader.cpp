#include "data/CSVReader.h"

#include <filesystem>
#include <regex>

#include "engine/base/Csv.h"
#include "engine/base/Log.h"
#include "frame/utilities/NumberText.h"

namespace {

/// The header line is line 1, so the line right after it is 2.
constexpr int FIRST_DATA_LINE = 2;

std::string CleanCell(std::string_view cell) {
    while (!cell.empty() && CSVReader::TRIM_CHARS.find(cell.front()) != std::string_view::npos)
        cell.remove_prefix(1);
    while (!cell.empty() && CSVReader::TRIM_CHARS.find(cell.back()) != std::string_view::npos)
        cell.remove_suffix(1);
    std::string value(cell);
    std::erase(value, '\\');
    return value;
}

} // namespace

CsvValue CSVReader::TypedValue(std::string_view cell) {
    if (auto number = NumberText::ParseInteger<int32_t>(cell)) return *number;
    if (auto number = NumberText::ParseFloat(cell, true)) {
        static const std::regex plainNumber{std::string(EXPONENTIAL_RE)};
        if (!std::regex_match(NumberText::FormatFloat(*number), plainNumber)) return *number;
        std::string text(cell);
        std::erase(text, ',');
        return text;
    }
    return std::string(cell);
}

std::vector<CsvRowMap> CSVReader::Read(const std::string& filePath, bool skipFirstDataColumn) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        eng::Log::Error("CSV file not found: " + filePath);
        return {};
    }
    const eng::CsvResult parsed = eng::Csv::ReadFile(filePath);
    if (!parsed.Ok()) {
        eng::Log::ErrorF("[CSVReader] {}: {}", filePath, parsed.ErrorText());
        return {};
    }
    const eng::CsvTable& table = parsed.Value();
    for (const eng::CsvError& skipped : table.SkippedRows())
        eng::Log::ErrorF("[CSVReader] {}: {}; the row is left out", filePath, skipped.message);
    std::vector<std::string> columns;
    for (const std::string& column : table.Columns())
        columns.emplace_back(NumberText::Trim(column));

    std::vector<CsvRowMap> rows;
    rows.reserve(table.Rows().size());
    for (const eng::CsvRow& row : table.Rows()) {
        if (skipFirstDataColumn && row.Line() == FIRST_DATA_LINE) continue;
        CsvRowMap map;
        for (std::size_t j = 0; j < columns.size() && j < row.Size(); ++j)
            map.insert_or_assign(columns[j], TypedValue(CleanCell(row.Get(j))));
        rows.push_back(std::move(map));
    }
    return rows;
}
