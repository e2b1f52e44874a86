/*
 * Loads CSV string tables one step at a time and answers lookups from memory. BeginInitialize
 * resets the progress, Step has LoadTable read one table per call, and _ready opens the lookups
 * after the last. The Get and GetIn overloads all end in Lookup, and those taking args then pass
 * the text to _formatter. A locale code becomes its position in LOCALES, which also indexes the
 * cells of an Entry.
 */
#include "engine/loc/LocalizationTables.h"

#include "engine/base/Csv.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace eng {

void LocalizationTables::Initialize(const std::string& folder) {
    // This call has to come first: it sets _loading, without which Step on a fresh object would
    // return false forever and the loop would not end.
    BeginInitialize(folder);
    while (!Step()) {
    }
}

void LocalizationTables::BeginInitialize(const std::string& folder) {
    _folder = folder;
    _nextTable = 0;
    _loading = true;
    // Lookups fail from here until the last Step, even for tables already read. The selected and
    // fallback locales are kept across a reload.
    _ready = false;
    _tables.clear();
}

bool LocalizationTables::Step() {
    if (!_loading) return _ready;
    // The index moves on whatever the outcome, so an unreadable table is not retried and cannot
    // hold up readiness. With four tables, the fourth call loads the last one and returns true.
    if (_nextTable < TABLES.size()) LoadTable(TABLES[_nextTable++]);
    if (_nextTable == TABLES.size()) {
        _loading = false;
        _ready = true;
        Log::InfoF("[Localization] {} of {} tables loaded from {}", _tables.size(), TABLES.size(), _folder);
    }
    return _ready;
}

int LocalizationTables::LocaleIndex(std::string_view code) {
    const auto it = std::find(LOCALES.begin(), LOCALES.end(), code);
    return it == LOCALES.end() ? -1 : static_cast<int>(it - LOCALES.begin());
}

bool LocalizationTables::IsLocale(std::string_view code) {
    return LocaleIndex(code) >= 0;
}

bool LocalizationTables::SetSelectedLocale(std::string_view code) {
    if (!IsLocale(code)) {
        Log::WarningF("[Localization] Unknown locale '{}'; the selection stays '{}'", code, _selected);
        return false;
    }
    _selected = code;
    return true;
}

bool LocalizationTables::SetFallbackLocale(std::string_view code) {
    if (!code.empty() && !IsLocale(code)) {
        Log::WarningF("[Localization] Unknown fallback locale '{}'", code);
        return false;
    }
    _fallback = code;
    return true;
}

void LocalizationTables::LoadTable(std::string_view name) {
    const std::string path = fmt::format("{}/{}.csv", _folder, name);
    CsvResult csv = Csv::ReadFile(path);
    // An unreadable file or a missing key column drops the whole table; a missing locale column or
    // a bad row is only logged.
    if (!csv) {
        Log::ErrorF("[Localization] {}: {}", path, csv.ErrorText());
        return;
    }
    if (!csv.Value().HasColumn(KEY_COLUMN)) {
        Log::ErrorF("[Localization] {}: no '{}' column", path, KEY_COLUMN);
        return;
    }
    for (std::string_view code : LOCALES)
        if (!csv.Value().HasColumn(code))
            Log::WarningF("[Localization] {}: no column for locale '{}'", path, code);

    for (const CsvError& skipped : csv.Value().SkippedRows())
        Log::ErrorF("[Localization] {}: {}; the row is left out", path, skipped.message);

    Table table;
    for (const CsvRow& row : csv.Value().Rows()) {
        const std::string& key = row.Get(KEY_COLUMN);
        if (key.empty()) {
            Log::WarningF("[Localization] {}: line {}: row without a key skipped", path, row.Line());
            continue;
        }
        Entry entry;
        // Cells are stored in the order of LOCALES, so the number LocaleIndex returns picks the
        // right one in Lookup and HasKey.
        for (std::size_t i = 0; i < LOCALES.size(); ++i)
            entry[i] = row.Get(LOCALES[i]);
        if (!table.emplace(key, std::move(entry)).second)
            Log::WarningF("[Localization] {}: line {}: key '{}' repeats; the first row is kept", path,
                          row.Line(), key);
    }
    _tables.emplace(name, std::move(table));
}

Result<std::string> LocalizationTables::Lookup(std::string_view locale, std::string_view table,
                                               std::string_view key) const {
    if (!_ready) return Fail("localization tables are not ready");
    const int index = LocaleIndex(locale);
    if (index < 0) return Fail(fmt::format("no locale '{}'", locale));
    const auto t = _tables.find(table);
    if (t == _tables.end()) return Fail(fmt::format("no table '{}'", table));
    const auto e = t->second.find(key);
    if (e != t->second.end()) {
        if (!e->second[index].empty()) return e->second[index];
        // The fallback covers an empty cell only; a missing table or key fails without it.
        // LocaleIndex gives -1 when no fallback is set, which skips this step.
        const int fallback = LocaleIndex(_fallback);
        if (fallback >= 0 && !e->second[fallback].empty()) return e->second[fallback];
    }
    return Fail(fmt::format("no entry '{}' in table '{}' for locale '{}'", key, table, locale));
}

Result<std::string> LocalizationTables::Get(std::string_view table, std::string_view key) const {
    // The text does not pass through the formatter, so "{{" stays doubled here, unlike in the
    // overload with args.
    return Lookup(_selected, table, key);
}

Result<std::string> LocalizationTables::Get(std::string_view table, std::string_view key,
                                            const FormatArgs& args) const {
    return GetIn(_selected, table, key, args);
}

Result<std::string> LocalizationTables::GetIn(std::string_view locale, std::string_view table,
                                              std::string_view key) const {
    return Lookup(locale, table, key);
}

Result<std::string> LocalizationTables::GetIn(std::string_view locale, std::string_view table,
                                              std::string_view key, const FormatArgs& args) const {
    Result<std::string> text = Lookup(locale, table, key);
    // A lookup error is passed on unchanged, while a formatting error gains the table and key,
    // which the formatter does not know.
    if (!text) return text;
    Result<std::string> formatted = _formatter.Format(text.Value(), args);
    if (!formatted) return Fail(fmt::format("format error in {}.{}: {}", table, key, formatted.ErrorText()));
    return formatted;
}

bool LocalizationTables::HasKey(std::string_view table, std::string_view key) const {
    const auto t = _tables.find(table);
    if (!_ready || t == _tables.end()) return false;
    const auto e = t->second.find(key);
    // The index cannot be -1: _selected starts as "en", and SetSelectedLocale refuses codes
    // outside LOCALES. False here does not mean Get fails, since Get may still answer from the
    // fallback.
    return e != t->second.end() && !e->second[LocaleIndex(_selected)].empty();
}

} // namespace eng
