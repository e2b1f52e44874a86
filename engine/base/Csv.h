#pragma once
/// Reads comma-separated text with a header line into rows addressed by column name or index.
#include "engine/base/Result.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A CSV failure: a parse error's message starts with "line N: " and line is that 1-based line; 0 for file
/// errors.
struct CsvError {
    std::string message;
    int line = 0;
};

/// The column names of a table and their positions, shared by all rows.
struct CsvHeader {
    std::vector<std::string> columns;
    std::map<std::string, std::size_t, std::less<>> indexOf;
};

/// One data row: its cells in column order and the line where it starts in the file.
class CsvRow {
public:
    CsvRow(std::shared_ptr<const CsvHeader> header, std::vector<std::string> cells, int line);

    std::size_t Size() const { return _cells.size(); }
    int Line() const { return _line; }

    /// The cell at index, or empty text when out of range.
    const std::string& Get(std::size_t index) const;
    /// The cell of a column, or empty text when the table has no such column.
    const std::string& Get(std::string_view column) const;
    /// The cell of a column, or null when the table has no such column.
    const std::string* Find(std::string_view column) const;
    bool Has(std::string_view column) const { return Find(column) != nullptr; }

    /// Column name -> cell text.
    std::map<std::string, std::string> ToMap() const;

private:
    std::shared_ptr<const CsvHeader> _header;
    std::vector<std::string> _cells;
    int _line;
};

/// A parsed file: the header's columns, the rows that were kept and why others were left out.
class CsvTable {
public:
    CsvTable() : _header(std::make_shared<CsvHeader>()) {}
    CsvTable(std::shared_ptr<const CsvHeader> header, std::vector<CsvRow> rows,
             std::vector<CsvError> skippedRows = {});

    const std::vector<std::string>& Columns() const { return _header->columns; }
    bool HasColumn(std::string_view column) const;
    const std::vector<CsvRow>& Rows() const { return _rows; }
    /// One error for each row left out for its cell count.
    const std::vector<CsvError>& SkippedRows() const { return _skippedRows; }

private:
    std::shared_ptr<const CsvHeader> _header;
    std::vector<CsvRow> _rows;
    std::vector<CsvError> _skippedRows;
};

using CsvResult = Result<CsvTable, CsvError>;

/// RFC-4180 style reading: cells in double quotes may hold commas, line breaks and doubled quotes; lines end
/// in LF or CRLF (line breaks inside cells become LF); a leading UTF-8 byte-order mark is dropped; a row
/// whose first cell is empty is skipped; a row with another cell count than the header's is left out (and
/// named in SkippedRows), so one bad row does not lose the table.
class Csv {
public:
    static CsvResult Parse(std::string_view text);
    /// Reads the whole file, then parses it; an unreadable file is a failure with line 0.
    static CsvResult ReadFile(const std::string& path);
};

} // namespace eng
