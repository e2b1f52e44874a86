#pragma once
/// Column access for a row reader: a column the row needs but lacks is logged once and fails the row's
/// import.
#include <string>
#include <string_view>

#include "data/CsvValue.h"

class CsvRowReader {
public:
    /// owner names the row class in the log line.
    CsvRowReader(const CsvRowMap& data, std::string_view owner) : _data(data), _owner(owner) {}

    /// The cell of a column the row must have; an empty cell (and an error log) when it is absent.
    const CsvValue& operator[](std::string_view column);
    /// The cell of a column that may be absent, else the fallback.
    CsvValue Get(std::string_view column, const CsvValue& fallback) const;
    /// The cell's text, for columns read as plain text.
    std::string Text(std::string_view column) { return (*this)[column].Text(); }
    /// True while no needed column was missing.
    bool Complete() const { return _complete; }

private:
    const CsvRowMap& _data;
    std::string_view _owner;
    bool _complete = true;
};
