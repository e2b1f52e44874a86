/*
 * Looks up cells by column name and remembers whether a required one was missing. Complete() is
 * meaningful only after all required columns have been read.
 */
#include "data/CsvRowReader.h"

#include "engine/base/Log.h"

const CsvValue& CsvRowReader::operator[](std::string_view column) {
    // Static, so the returned reference stays valid after the call.
    static const CsvValue EMPTY;
    auto it = _data.find(column);
    if (it != _data.end()) return it->second;
    eng::Log::ErrorF("[{}] FromCsv: the row has no column '{}'", _owner, column);
    _complete = false;
    return EMPTY;
}

CsvValue CsvRowReader::Get(std::string_view column, const CsvValue& fallback) const {
    auto it = _data.find(column);
    return it != _data.end() ? it->second : fallback;
}
