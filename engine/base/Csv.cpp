/*
 * Parses in two steps: RecordReader cuts the text into records of cells, and Csv::Parse takes the
 * first as the header and checks the rest against it. A header or quoting error fails the whole
 * parse, while a wrong cell count only leaves out that row. Kept rows share one header through a
 * shared_ptr, so a copied row stays usable after its table is gone. Cells are copied out of the
 * text, which need only live during the call.
 */
#include "engine/base/Csv.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <sstream>

namespace eng {
namespace {

// Get returns a reference, so absent cells need an object that outlives the call.
const std::string EMPTY;

struct Record {
    std::vector<std::string> cells;
    int line = 0;
};

/// Splits the text into records, tracking physical lines so errors can name them.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : _text(text) {}

    /// True with the next record in rec, false at the end of the text.
    Result<bool, CsvError> Next(Record& rec) {
        // A line break at the very end of the text leaves nothing to read, so it adds no empty
        // record.
        if (_pos >= _text.size()) return false;
        rec.line = _line;
        rec.cells.clear();
        for (;;) {
            std::string cell;
            if (_pos < _text.size() && _text[_pos] == '"') {
                if (auto err = ReadQuoted(cell)) return *err;
            } else {
                while (_pos < _text.size() && !IsCellEnd(_text[_pos]))
                    cell += _text[_pos++];
            }
            rec.cells.push_back(std::move(cell));
            if (_pos >= _text.size()) return true;
            if (_text[_pos] == ',') {
                // Another cell always follows a comma, even an empty one: "a," at the end of the
                // text gives two cells, "a" and "".
                ++_pos;
                continue;
            }
            SkipLineEnd();
            return true;
        }
    }

private:
    static bool IsCellEnd(char c) { return c == ',' || c == '\r' || c == '\n'; }

    void SkipLineEnd() {
        // CRLF is stepped over as one break, so the line count rises once; a lone CR or LF counts
        // as well. _pos must be on a CR or LF when this is called.
        if (_text[_pos] == '\r' && _pos + 1 < _text.size() && _text[_pos + 1] == '\n') ++_pos;
        ++_pos;
        ++_line;
    }

    /// Reads a quoted cell starting at the opening quote.
    std::optional<CsvError> ReadQuoted(std::string& cell) {
        const int startLine = _line;
        ++_pos;
        for (;;) {
            if (_pos >= _text.size())
                return CsvError{fmt::format("line {}: quoted cell is not closed", startLine), startLine};
            const char c = _text[_pos];
            if (c == '"') {
                // A doubled quote stands for one quote and does not end the cell: "a""b" in the
                // text gives a"b.
                if (_pos + 1 < _text.size() && _text[_pos + 1] == '"') {
                    cell += '"';
                    _pos += 2;
                    continue;
                }
                ++_pos;
                break;
            }
            if (c == '\r' || c == '\n') {
                cell += '\n';
                SkipLineEnd();
                continue;
            }
            cell += c;
            ++_pos;
        }
        if (_pos < _text.size() && !IsCellEnd(_text[_pos]))
            return CsvError{fmt::format("line {}: unexpected text after a closing quote", _line), _line};
        return std::nullopt;
    }

    std::string_view _text;
    std::size_t _pos = 0;
    int _line = 1;
};

} // namespace

CsvRow::CsvRow(std::shared_ptr<const CsvHeader> header, std::vector<std::string> cells, int line)
    : _header(std::move(header)), _cells(std::move(cells)), _line(line) {}

const std::string& CsvRow::Get(std::size_t index) const {
    return index < _cells.size() ? _cells[index] : EMPTY;
}

const std::string& CsvRow::Get(std::string_view column) const {
    const std::string* cell = Find(column);
    return cell ? *cell : EMPTY;
}

const std::string* CsvRow::Find(std::string_view column) const {
    auto it = _header->indexOf.find(column);
    // Parse only keeps rows as long as the header, but the public constructor accepts any number
    // of cells, so the size test covers shorter rows.
    if (it == _header->indexOf.end() || it->second >= _cells.size()) return nullptr;
    return &_cells[it->second];
}

std::map<std::string, std::string> CsvRow::ToMap() const {
    std::map<std::string, std::string> map;
    for (std::size_t i = 0; i < _header->columns.size() && i < _cells.size(); ++i)
        map.emplace(_header->columns[i], _cells[i]);
    return map;
}

CsvTable::CsvTable(std::shared_ptr<const CsvHeader> header, std::vector<CsvRow> rows,
                   std::vector<CsvError> skippedRows)
    : _header(std::move(header)), _rows(std::move(rows)), _skippedRows(std::move(skippedRows)) {}

bool CsvTable::HasColumn(std::string_view column) const {
    return _header->indexOf.contains(column);
}

CsvResult Csv::Parse(std::string_view text) {
    // Left in, the mark would become part of the first column's name and hide an opening quote
    // there.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    RecordReader reader(text);
    Record rec;

    auto first = reader.Next(rec);
    if (!first.Ok()) return first.Err();
    if (!first.Value()) return CsvError{"line 1: no header line", 1};
    auto header = std::make_shared<CsvHeader>();
    for (std::size_t i = 0; i < rec.cells.size(); ++i) {
        const std::string& name = rec.cells[i];
        if (name.empty())
            return CsvError{fmt::format("line {}: column {} has no name", rec.line, i + 1), rec.line};
        if (!header->indexOf.emplace(name, i).second)
            return CsvError{fmt::format("line {}: column '{}' appears twice", rec.line, name), rec.line};
        header->columns.push_back(name);
    }

    std::vector<CsvRow> rows;
    std::vector<CsvError> skipped;
    for (;;) {
        auto next = reader.Next(rec);
        if (!next.Ok()) return next.Err();
        if (!next.Value()) break;
        // Tested before the cell count, so a blank line, which reads as one empty cell, is dropped
        // silently and not listed as a skipped row. Indexing is valid because Next stores at least
        // one cell whenever it yields a record.
        if (rec.cells[0].empty()) continue;
        if (rec.cells.size() != header->columns.size()) {
            skipped.push_back({fmt::format("line {}: expected {} cells, found {}", rec.line,
                                           header->columns.size(), rec.cells.size()),
                               rec.line});
            continue;
        }
        rows.emplace_back(header, std::move(rec.cells), rec.line);
        rec.cells = {};
    }
    return CsvTable(std::move(header), std::move(rows), std::move(skipped));
}

CsvResult Csv::ReadFile(const std::string& path) {
    // Binary mode hands the line endings to the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) return CsvError{fmt::format("cannot open '{}': {}", path, std::strerror(errno)), 0};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return CsvError{fmt::format("cannot read '{}'", path), 0};
    return Parse(text.str());
}

} // namespace eng
