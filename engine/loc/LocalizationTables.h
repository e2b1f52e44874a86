#pragma once
/// The game's string tables in every locale, read from CSV files, with the selected locale and the smart
/// formatter.
#include "engine/base/Result.h"
#include "engine/loc/FormatValue.h"
#include "engine/loc/SmartFormatter.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace eng {

/// Tables are "<folder>/<Table>.csv" with the columns key,ko,en,ja,zh-CN,zh-TW. An empty cell is no entry for
/// that locale. Lookups fail (never throw) with a message for: not ready, unknown locale, no table, no entry,
/// format error. A fallback locale, off by default, answers when the asked locale has no entry.
class LocalizationTables {
public:
    static constexpr std::array<std::string_view, 5> LOCALES = {"ko", "en", "ja", "zh-CN", "zh-TW"};
    static constexpr std::array<std::string_view, 4> TABLES = {"General", "Character", "Item", "Cutscene"};
    static constexpr std::string_view KEY_COLUMN = "key";

    /// Loads every table now; IsReady() is true afterwards. A table that cannot be read is logged and left
    /// out.
    void Initialize(const std::string& folder);
    /// Starts loading over frames: each Step() reads one table; IsReady() turns true after the last.
    void BeginInitialize(const std::string& folder);
    /// Reads the next table; returns IsReady().
    bool Step();
    bool IsReady() const { return _ready; }

    static bool IsLocale(std::string_view code);
    const std::string& SelectedLocale() const { return _selected; }
    /// False (and a warning) when code is not one of LOCALES.
    bool SetSelectedLocale(std::string_view code);
    /// Empty means no fallback; false (and a warning) when code is neither empty nor one of LOCALES.
    bool SetFallbackLocale(std::string_view code);
    const std::string& FallbackLocale() const { return _fallback; }

    /// The cell text as written, in the selected locale.
    Result<std::string> Get(std::string_view table, std::string_view key) const;
    /// The cell text run through the smart formatter with args, in the selected locale.
    Result<std::string> Get(std::string_view table, std::string_view key, const FormatArgs& args) const;
    Result<std::string> GetIn(std::string_view locale, std::string_view table, std::string_view key) const;
    Result<std::string> GetIn(std::string_view locale, std::string_view table, std::string_view key,
                              const FormatArgs& args) const;

    bool HasTable(std::string_view table) const { return _ready && _tables.contains(table); }
    /// The table holds a non-empty cell for key in the selected locale (the fallback is not consulted).
    bool HasKey(std::string_view table, std::string_view key) const;

    SmartFormatter& Formatter() { return _formatter; }
    const SmartFormatter& Formatter() const { return _formatter; }

private:
    using Entry = std::array<std::string, LOCALES.size()>;
    using Table = std::map<std::string, Entry, std::less<>>;

    static int LocaleIndex(std::string_view code);
    void LoadTable(std::string_view name);
    /// The entry's text in locale, else in the fallback locale.
    Result<std::string> Lookup(std::string_view locale, std::string_view table, std::string_view key) const;

    std::string _folder;
    std::size_t _nextTable = 0;
    bool _loading = false;
    bool _ready = false;
    std::string _selected = "en";
    std::string _fallback;
    std::map<std::string, Table, std::less<>> _tables;
    SmartFormatter _formatter;
};

} // namespace eng
