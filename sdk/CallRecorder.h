#pragma once
/// Keeps every call a stand-in received, in order, for tests; analytics stand-ins also write each as a JSON
/// line.
#include "sdk/Properties.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct CallRecord {
    /// UTC now (100-ns ticks) when the call was made.
    int64_t utcTicks = 0;
    std::string call;
    std::string name;
    Properties properties = NoProperties();
};

/// One line per record: {"utc": "2024-05-01T12:00:00.000Z", "call": ..., "name": ..., "properties": {...}},
/// appended to the data folder's "analytics/<fileName>" when a file name is given. Nothing is ever sent over
/// the network. Secrets, tokens and device ids must never be handed to Record. Main thread only.
class CallRecorder {
public:
    static constexpr std::string_view FOLDER = "analytics";

    /// `tag` starts the verbose log lines ("[Store]"); an empty `fileName` keeps the records in memory only.
    explicit CallRecorder(std::string tag, std::string fileName = {});

    void Record(std::string call, std::string name = {}, Properties properties = NoProperties());

    const std::vector<CallRecord>& Records() const { return _records; }
    /// Records of one call, in order.
    std::vector<CallRecord> Find(std::string_view call) const;
    int Count(std::string_view call) const;
    /// The latest record of a call, or null.
    const CallRecord* Last(std::string_view call) const;
    /// Forgets the records in memory (the file keeps its lines).
    void Clear() { _records.clear(); }

    /// Also logs each call as an information line "<tag> <call> <name>" (off by default).
    void SetVerbose(bool on) { _verbose = on; }
    bool Verbose() const { return _verbose; }
    const std::string& FileName() const { return _fileName; }

    static std::string ToJsonLine(const CallRecord& record);
    /// Nothing for a line that is not a record.
    static std::optional<CallRecord> FromJsonLine(std::string_view line);
    /// The records of a file under "analytics/" in the data folder; a missing file gives none, and lines that
    /// are not records are skipped.
    static std::vector<CallRecord> ReadFile(std::string_view fileName);
    /// The time text of a line: "2024-05-01T12:00:00.000Z".
    static std::string FormatUtc(int64_t ticks);
    /// The reverse of FormatUtc; nothing for other text.
    static std::optional<int64_t> ParseUtc(std::string_view text);

private:
    std::string _tag;
    std::string _fileName;
    std::vector<CallRecord> _records;
    bool _verbose = false;
    bool _writeFailureLogged = false;
};

} // namespace sdk
