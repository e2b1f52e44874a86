#pragma once
/// The save files: one enciphered MS-NRBF object graph per record, "<key>.dat" in the persistent data folder.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Prefs/PrefData.h"
#include "engine/base/Result.h"
#include "engine/serial/NrbfClass.h"

/// Copying records into object graphs runs on the main thread; turning them into bytes, enciphering and
/// writing (StageFile) on writer threads.
/// Reading never fails: any problem gives a new record with defaults and the logs of each case.
class PrefIO {
public:
    static constexpr const char* EXTENSION = ".dat";

    /// A record from its file, or a new one holding defaults. `damaged`: a file was there but unusable;
    /// `created`: there was no file (a new player's record).
    template <class T> struct Loaded {
        std::unique_ptr<T> record;
        bool damaged = false;
        bool created = false;
    };

    /// Fixes the persistent data folder for the run (before the first write).
    static void Initialize();
    static std::string FileName(std::string_view key) { return std::string(key) + EXTENSION; }
    /// The record file's full path (for logs).
    static std::string GetPath(std::string_view key);

    /// Reads the record of class T stored under its key.
    template <class T> static Loaded<T> Deserialize(const std::string& key);
    /// A newly constructed record holding its defaults.
    template <class T> static std::unique_ptr<T> NewData() { return std::make_unique<T>(); }

    /// The record's object graph as bytes; failures go to the caller.
    template <class T> static eng::SerialResult<std::vector<uint8_t>> SerializeToBytes(const T& obj) {
        return eng::NrbfSerialize(obj);
    }
    /// A record read from its object graph (then rebound); empty data gives defaults silently, a damaged
    /// stream or a root of another class logs and gives defaults with *failed set.
    template <class T>
    static std::unique_ptr<T> DeserializeFromBytes(std::span<const uint8_t> data, bool* failed = nullptr);

    /// Writer threads, one record of a save: enciphers the plain bytes and writes them, synced, beside the
    /// record's file, which stays untouched until CommitFile. The error is the whole log line.
    static eng::Status StageFile(const std::string& key, std::span<const uint8_t> plain);
    /// Writer threads, before a save's files are committed: when keepDamagedAside is set, an unreadable file
    /// found at load is kept under a free ".bad" name (the flag is then cleared). The error is the whole log
    /// line; the staged file is then dropped and the previous file stays.
    static eng::Status KeepDamagedAside(const std::string& key, bool& keepDamagedAside);
    /// Writer threads: puts the staged files of one save in place of the records' files, as one set (a crash
    /// between two renames is completed at the next start), and makes them durable. One status per key, its
    /// error the whole log line; a failed record keeps its previous file.
    static std::vector<eng::Status> CommitFiles(const std::vector<std::string>& keys);
    /// Drops a staged file that will not be committed.
    static void DiscardStaged(const std::string& key);
    /// True when a file was deleted.
    static bool DeleteFile(const std::string& key);

private:
    enum class ReadStatus { Missing, Read, Damaged };
    static ReadStatus ReadPlain(const std::string& key, std::vector<uint8_t>& plain);
    static void LogBadGraph(std::string_view className, const std::string& description);
    static const std::string& GetEnsurePath();
    static void Rebind(PrefData& record) { record.OnDeserialized(); }
};

template <class T> PrefIO::Loaded<T> PrefIO::Deserialize(const std::string& key) {
    std::vector<uint8_t> plain;
    switch (ReadPlain(key, plain)) {
    case ReadStatus::Missing:
        return {NewData<T>(), false, true};
    case ReadStatus::Damaged:
        return {NewData<T>(), true, false};
    case ReadStatus::Read:
        break;
    }
    bool failed = false;
    auto record = DeserializeFromBytes<T>(plain, &failed);
    return {std::move(record), failed, false};
}

template <class T>
std::unique_ptr<T> PrefIO::DeserializeFromBytes(std::span<const uint8_t> data, bool* failed) {
    if (data.empty()) return NewData<T>();
    auto read = eng::NrbfDeserialize<T>(data);
    if (!read) {
        LogBadGraph(T::KEY, read.Error());
        if (failed) *failed = true;
        return NewData<T>();
    }
    auto record = std::make_unique<T>(std::move(read).Value());
    Rebind(*record);
    return record;
}
