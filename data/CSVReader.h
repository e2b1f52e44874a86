#pragma once
/// Reads a table's comma-separated text into row maps of column name to typed cell value.
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvValue.h"

/// The text is split into lines at every line break (LINE_SPLIT_RE) and each line into cells at every comma
/// outside double quotes (SPLIT_RE); a quoted cell may hold commas but no line break. A line whose first cell
/// is empty is skipped. Each cell then loses every leading and trailing double quote and every backslash and
/// is typed: a 32-bit integer when it reads as one, else a float when it reads as one (group commas allowed)
/// and its shortest text is negative or not plain digits (EXPONENTIAL_RE), else text (with every comma
/// removed when it read as a plain float, so "1,000" becomes the text "1000").
class CSVReader {
public:
    /// A comma followed by an even number of double quotes up to the end of the line.
    static constexpr std::string_view SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    /// Line breaks, tried in this order: CR LF, LF CR, LF, CR.
    static constexpr std::string_view LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
    static constexpr std::string_view TRIM_CHARS = "\"";
    static constexpr std::string_view EXPONENTIAL_RE = "^[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$";

    /// The rows in file order; empty for a file with no data row and for a missing file (error
    /// "CSV file not found: <path>"). A line with more cells than columns loses the extra cells, one with
    /// fewer gives a row without the missing columns (each logged with its line); of two columns with one
    /// name the later wins. With skipFirstDataColumn the line right after the header is not read, whatever it
    /// holds.
    static std::vector<CsvRowMap> Read(const std::string& filePath, bool skipFirstDataColumn);

    /// The lines of text, split as LINE_SPLIT_RE does.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    /// The cells of one line, split as SPLIT_RE does.
    static std::vector<std::string_view> SplitCells(std::string_view line);
    /// The typed value of one cell's text, as Read stores it.
    static CsvValue TypedValue(std::string_view cell);
};
