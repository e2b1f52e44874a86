#pragma once
/// Reads a table's comma-separated text into row maps of column name to typed cell value.
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvValue.h"

/// Lines and cells are split by eng::Csv (quoted cells may hold commas and line breaks; a row whose first
/// cell is empty is skipped; a row with a cell count other than the header's is left out with an error log;
/// a repeated or unnamed column, or an unclosed quote rejects the whole file). Each cell then loses every
/// leading and trailing double quote and every backslash and is typed: a 32-bit integer when it reads as one,
/// else a float when it reads as one (group commas allowed) and its shortest text is negative or not plain
/// digits (EXPONENTIAL_RE), else text (with every comma removed when it read as a plain float, so "1,000"
/// becomes the text "1000").
class CSVReader {
public:
    static constexpr std::string_view TRIM_CHARS = "\"";
    static constexpr std::string_view EXPONENTIAL_RE = "^[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$";

    /// The rows in file order; empty for a file with no data row, and for a missing file (error
    /// "CSV file not found: <path>") or a malformed one (error naming the path and the line). With
    /// skipFirstDataColumn the line right after the header is not read, whatever it holds.
    static std::vector<CsvRowMap> Read(const std::string& filePath, bool skipFirstDataColumn);

    /// The typed value of one cell's text, as Read stores it.
    static CsvValue TypedValue(std::string_view cell);
};
