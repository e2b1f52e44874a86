/*
 * Turns a table file into typed rows: Read loads the whole text, SplitLines and SplitCells cut it
 * into views, CleanCell strips each data cell and TypedValue gives it a type. The views point into
 * the loaded text, and characters are copied only when a cell is cleaned or a column name is
 * stored. The split functions work on their own too, but their results are valid only as long as
 * the text they were given.
 */
#include "data/CSVReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "engine/base/Log.h"
#include "frame/utilities/NumberText.h"

namespace {

// Quotes go from the ends first and backslashes from the whole cell afterwards, so a quote inside
// survives: "a\"b" becomes a"b.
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

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // Two different break characters in a row make one break, two equal ones make two: CR LF
        // ends one line, while LF LF leaves an empty line between.
        const bool pair =
            i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    // The rest is added even when empty, so the result has at least one line. A text ending in a
    // break gives an empty last line, which Read skips.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    // A comma splits when the quotes after it to the end of the line are even in number: counting them once
    // from the end keeps this linear, where the lookahead would rescan the rest of the line at every comma.
    std::size_t quotesAfter = std::count(line.begin(), line.end(), '"');
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    // For a,"b,c",d the count starts at 2: the first comma sees 2 and splits, the one inside the
    // quotes sees 1 and doesn't, the last sees 0 and splits.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

CsvValue CSVReader::TypedValue(std::string_view cell) {
    if (auto number = NumberText::ParseInteger<int32_t>(cell)) return *number;
    if (auto number = NumberText::ParseFloat(cell, true)) {
        static const std::regex plainNumber{std::string(EXPONENTIAL_RE)};
        // "-1.5" doesn't match the pattern and is stored as a float, while "1.5" matches and stays
        // text. A whole number too big for 32 bits, such as 3000000000, also stays text and keeps
        // the digits a float could round.
        if (!std::regex_match(NumberText::FormatFloat(*number), plainNumber)) return *number;
        std::string text(cell);
        std::erase(text, ',');
        return text;
    }
    return std::string(cell);
}

std::vector<CsvRowMap> CSVReader::Read(const std::string& filePath, bool skipFirstDataColumn) {
    std::error_code ec;
    std::ifstream file(filePath, std::ios::binary);
    // The error code overload keeps a failed check from throwing, and the check also turns away a
    // directory, which a stream can open on some platforms.
    if (!std::filesystem::is_regular_file(filePath, ec) || !file) {
        eng::Log::Error("CSV file not found: " + filePath);
        return {};
    }
    // The lines and cells below are views into this string, so it must stay alive and unchanged
    // until the rows are built.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return {};

    std::vector<std::string> columns;
    std::set<std::string> seen;
    for (std::string_view cell : SplitCells(lines[0])) {
        columns.emplace_back(NumberText::Trim(cell));
        if (!seen.insert(columns.back()).second)
            eng::Log::WarningF("[CSVReader] {}: column '{}' appears twice; the later one is read", filePath,
                               columns.back());
    }

    std::vector<CsvRowMap> rows;
    for (std::size_t i = skipFirstDataColumn ? 2 : 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> cells = SplitCells(lines[i]);
        // SplitCells gives at least one cell, so front() exists. The test is made before cleaning,
        // so a first cell holding just a pair of quotes isn't empty and its row is kept.
        if (cells.front().empty()) continue;
        if (cells.size() != columns.size())
            eng::Log::WarningF("[CSVReader] {}: line {} has {} cells for {} columns", filePath, i + 1,
                               cells.size(), columns.size());
        CsvRowMap map;
        // Stops at the shorter of the two lists; insert_or_assign lets the later of two equal
        // column names win.
        for (std::size_t j = 0; j < columns.size() && j < cells.size(); ++j)
            map.insert_or_assign(columns[j], TypedValue(CleanCell(cells[j])));
        rows.push_back(std::move(map));
    }
    return rows;
}
