/*
 * Keeps typed settings in memory and saves them as one JSON object. The static facade runs each
 * read or change on a single table under the store's lock, loading the file on first use. Save
 * copies the table to a writer thread, which builds the text and replaces the file without that
 * lock, so settings stay usable during a slow write. The store's lock may be held while taking the
 * writer's, never the reverse. An entry's type survives a reload because JSON text tells integers
 * from decimals.
 */
#include "engine/base/KeyValueStore.h"

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {

namespace {

// Expects an integer value. Unsigned values are tested first because a huge one would turn
// negative as int64_t and could pass; 2147483648 is refused here.
bool IsInt32(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT32_MAX);
    int64_t i = v.get<int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
}

} // namespace

KeyValueTable::KeyValueTable(std::string fileName) : _fileName(std::move(fileName)) {}

// Null means either no such key or a value of another type, so the getters fall back in both
// cases. The pointer leads into the map and must not outlive a change to the entry.
template <class T> const T* KeyValueTable::Find(std::string_view key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : std::get_if<T>(&it->second);
}

void KeyValueTable::Load() {
    // Clearing first means that each early return below leaves an empty, unchanged table.
    _entries.clear();
    _changed = false;
    auto exists = Files::Exists(_fileName);
    // Only a definite "not there" is silent. If the existence check itself fails, the read below
    // is still tried and its failure logged.
    if (exists.Ok() && !exists.Value()) return;
    auto text = Files::ReadText(_fileName);
    if (!text) {
        Log::ErrorF("[KeyValueStore] Cannot read {}: {}", _fileName, text.ErrorText());
        return;
    }
    auto parsed = ParseJson(text.Value());
    if (!parsed) {
        Log::ErrorF("[KeyValueStore] {} is not valid JSON at byte {}: {}", _fileName, parsed.Err().position,
                    parsed.Err().message);
        return;
    }
    const Json& root = parsed.Value();
    if (!root.is_object()) {
        Log::ErrorF("[KeyValueStore] {} does not hold an object", _fileName);
        return;
    }
    // JSON keeps integers and decimals apart ("1" versus "1.0"), which is how ints and floats come back.
    for (const auto& [key, value] : root.items()) {
        // An integer that does not fit, such as 3000000000, falls through to the warning rather
        // than being cut or turned into a float.
        if (value.is_number_integer() && IsInt32(value)) {
            _entries[key] = int(value.get<int64_t>());
        } else if (value.is_number_float()) {
            _entries[key] = float(value.get<double>());
        } else if (value.is_string()) {
            _entries[key] = value.get<std::string>();
        } else {
            Log::WarningF("[KeyValueStore] {}: entry \"{}\" has an unsupported value and is dropped",
                          _fileName, key);
        }
    }
}

// The map is sorted by key, so equal entries give equal text whatever order they were set in.
std::string KeyValueTable::Serialize() const {
    // An explicit object makes an empty table come out as {}; a default value would be null, which
    // Load rejects.
    Json root = Json::object();
    for (const auto& [key, value] : _entries) {
        if (const int* i = std::get_if<int>(&value)) {
            root[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // JSON has no infinities or NaN; they are kept as 0 rather than written as null.
            root[key] = std::isfinite(*f) ? double(*f) : 0.0;
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    return DumpJson(root, 1);
}

namespace {

Status WriteTable(const std::string& fileName, const std::string& text) {
    Status written = Files::WriteAtomic(fileName, text);
    if (!written) Log::ErrorF("[KeyValueStore] Cannot save {}: {}", fileName, written.ErrorText());
    return written;
}

} // namespace

Status KeyValueTable::Save() {
    Status written = WriteTable(_fileName, Serialize());
    // After a failed write the flag stays set, so the table still counts as changed.
    if (written) _changed = false;
    return written;
}

int KeyValueTable::GetInt(std::string_view key, int fallback) const {
    const int* v = Find<int>(key);
    return v ? *v : fallback;
}

float KeyValueTable::GetFloat(std::string_view key, float fallback) const {
    const float* v = Find<float>(key);
    return v ? *v : fallback;
}

std::string KeyValueTable::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool KeyValueTable::Has(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

// The setters mark the table changed even when the new value equals the old one.
void KeyValueTable::SetInt(std::string_view key, int value) {
    _changed = true;
    _entries.insert_or_assign(std::string(key), value);
}

void KeyValueTable::SetFloat(std::string_view key, float value) {
    _changed = true;
    _entries.insert_or_assign(std::string(key), value);
}

void KeyValueTable::SetString(std::string_view key, std::string_view value) {
    _changed = true;
    _entries.insert_or_assign(std::string(key), std::string(value));
}

void KeyValueTable::Delete(std::string_view key) {
    auto it = _entries.find(key);
    // Deleting a missing key leaves the flag alone, so it causes no save.
    if (it == _entries.end()) return;
    _entries.erase(it);
    _changed = true;
}

void KeyValueTable::CopyFrom(const KeyValueTable& other) {
    _fileName = other._fileName;
    _changed = other._changed;
    // The sizes are compared first because std::equal is given no end for the other map and would
    // run past it if that were shorter.
    const bool sameKeys =
        _entries.size() == other._entries.size() &&
        std::equal(_entries.begin(), _entries.end(), other._entries.begin(),
                   [](const auto& mine, const auto& theirs) { return mine.first == theirs.first; });
    if (!sameKeys) {
        _entries = other._entries;
        return;
    }
    // Both maps are sorted and hold the same keys, so walking them in step pairs each value with
    // its own key.
    auto it = _entries.begin();
    for (const auto& entry : other._entries)
        (it++)->second = entry.second;
}

void KeyValueTable::DeleteAll() {
    // Emptying a table that is already empty is no change, but an earlier unsaved change stays
    // marked.
    _changed = _changed || !_entries.empty();
    _entries.clear();
}

namespace {

/// Writes the store's file on a thread of its own (the write syncs to disk); the text is made there too, from
/// a copy of the table. Only the newest copy handed over matters: one that was not started yet when a newer
/// one came is dropped.
class StoreWriter {
public:
    ~StoreWriter() {
        {
            // The flag is set under the lock so that Run cannot miss it between testing its
            // condition and going to sleep. Run looks at pending work first, so a copy handed over
            // before this is still written before the join returns.
            std::unique_lock lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Write(const KeyValueTable& table) {
        {
            std::unique_lock lock(_mutex);
            // This overwrites a copy that has not been started. If A is being written when B and
            // then C arrive, only A and C reach the disk.
            _pending.CopyFrom(table);
            _hasPending = true;
            // The thread starts with the first save, so a run that never saves has none. It blocks
            // on the mutex until this scope ends.
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        }
        _wake.notify_all();
    }

    Status Wait() {
        std::unique_lock lock(_mutex);
        // Both flags count: a copy may be waiting, or already taken and still being written. With
        // no save so far, this returns at once.
        _idle.wait(lock, [&] { return !_hasPending && !_busy; });
        return _last;
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [&] { return _hasPending || _stopping; });
            // Waking without a pending copy means the writer is stopping.
            if (!_hasPending) return;
            // The table written last time becomes the next copy's target, whose entries it overwrites.
            std::swap(_pending, _writing);
            // Both flags change under one lock, so Wait never sees a moment with neither set while
            // a copy is unwritten.
            _hasPending = false;
            _busy = true;
            // The lock is released for the slow part so that Write can hand over a newer copy.
            // Meanwhile only this thread touches _writing.
            lock.unlock();
            Status written = WriteTable(_writing.FileName(), _writing.Serialize());
            lock.lock();
            _busy = false;
            _last = written;
            _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    KeyValueTable _pending;
    bool _hasPending = false;
    KeyValueTable _writing;
    bool _busy = false;
    bool _stopping = false;
    Status _last;
    std::thread _thread;
};

// A null table means not loaded yet.
struct StoreState {
    std::mutex mutex;
    std::unique_ptr<KeyValueTable> table;
    /// Last, so it finishes its write before the table goes at exit.
    StoreWriter writer;
};

StoreState& Store() {
    static StoreState state;
    return state;
}

/// Runs f on the table, loading it first if needed, under the store's lock.
template <class F> auto WithTable(F&& f) {
    // The lock is not recursive, so f must not call a KeyValueStore method that comes back here.
    StoreState& s = Store();
    std::lock_guard lock(s.mutex);
    if (!s.table) {
        s.table = std::make_unique<KeyValueTable>();
        s.table->Load();
    }
    return f(*s.table);
}

} // namespace

int KeyValueStore::GetInt(std::string_view key, int fallback) {
    return WithTable([&](KeyValueTable& t) { return t.GetInt(key, fallback); });
}
float KeyValueStore::GetFloat(std::string_view key, float fallback) {
    return WithTable([&](KeyValueTable& t) { return t.GetFloat(key, fallback); });
}
std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) {
    return WithTable([&](KeyValueTable& t) { return t.GetString(key, fallback); });
}
bool KeyValueStore::Has(std::string_view key) {
    return WithTable([&](KeyValueTable& t) { return t.Has(key); });
}
void KeyValueStore::SetInt(std::string_view key, int value) {
    WithTable([&](KeyValueTable& t) { t.SetInt(key, value); });
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    WithTable([&](KeyValueTable& t) { t.SetFloat(key, value); });
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    WithTable([&](KeyValueTable& t) { t.SetString(key, value); });
}
void KeyValueStore::Delete(std::string_view key) {
    WithTable([&](KeyValueTable& t) { t.Delete(key); });
}
void KeyValueStore::DeleteAll() {
    WithTable([&](KeyValueTable& t) { t.DeleteAll(); });
}
Status KeyValueStore::Save() {
    // Copying and clearing the flag share one locked call; otherwise another thread's change
    // between them would lose its mark.
    WithTable([&](KeyValueTable& t) {
        Store().writer.Write(t);
        t.MarkHandedOver();
    });
    return {};
}

// Waits without the store's lock, so other threads can go on using settings.
Status KeyValueStore::WaitForWrites() {
    return Store().writer.Wait();
}

Status KeyValueStore::SaveIfChanged() {
    bool changed = false;
    WithTable([&](KeyValueTable& t) { changed = t.Changed(); });
    // Called outside WithTable because Save takes the same lock. The wait below happens even
    // without changes, since an earlier save may still be running.
    if (changed) Save();
    return WaitForWrites();
}

void KeyValueStore::ResetForTests() {
    // Waiting comes first, so an old write cannot land after the table is dropped and loaded
    // again.
    Store().writer.Wait();
    std::lock_guard lock(Store().mutex);
    Store().table.reset();
}

} // namespace eng
