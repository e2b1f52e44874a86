#pragma once
/// Small persistent settings: int, float and text entries under string keys, kept in one file of the data
/// folder.
#include "engine/base/Result.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

/// One table of entries and its file. Writes stay in memory until Save, which replaces the file atomically.
class KeyValueTable {
public:
    explicit KeyValueTable(std::string fileName = "prefs.json");

    /// Replaces the entries with the file's. A missing file gives an empty table; an unreadable or malformed
    /// one gives an empty table and an error log.
    void Load();
    /// Writes every entry to the file; a failure is logged and returned.
    Status Save();
    /// The file's text for the entries as they are now.
    std::string Serialize() const;
    const std::string& FileName() const { return _fileName; }
    /// True when an entry changed since the table was loaded, last saved or last handed to a writer.
    bool Changed() const { return _changed; }
    /// The entries as they are now were given to a writer.
    void MarkHandedOver() { _changed = false; }
    /// Becomes a copy of the other table. When both hold the same keys, as two saves of one store mostly do,
    /// only the values are assigned, reusing this table's entries and texts.
    void CopyFrom(const KeyValueTable& other);

    /// The entry's value, or the fallback when there is none or it holds another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool Has(std::string_view key) const;

    /// Sets the entry, replacing a value of any type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Delete(std::string_view key);
    void DeleteAll();

private:
    using Value = std::variant<int, float, std::string>;
    template <class T> const T* Find(std::string_view key) const;

    std::string _fileName;
    std::map<std::string, Value, std::less<>> _entries;
    bool _changed = false;
};

/// The game's settings store: a static facade over one table in "prefs.json", loaded on first use.
class KeyValueStore {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool Has(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void Delete(std::string_view key);
    static void DeleteAll();
    /// Copies the entries as they are and hands them to the store's writer thread, which makes the text and
    /// replaces the file, so the caller waits neither for the disk nor for the text. A failed write is logged
    /// there and WaitForWrites returns it.
    static Status Save();
    /// Blocks until every save handed over is on disk; the outcome of the last write.
    static Status WaitForWrites();
    /// Saves only when an entry changed since the last save, then waits for the writes (the quit path).
    static Status SaveIfChanged();

    /// Waits for the writes, then drops the table without saving; the next call loads it again from the
    /// current data folder (tests).
    static void ResetForTests();
};

} // namespace eng
