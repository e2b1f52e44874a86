/*
 * Keeps calls in a growing list and, given a file name, appends each one as a JSON line.
 * ToJsonLine and FromJsonLine are counterparts, with FormatUtc and ParseUtc handling the time, so
 * a change to one side of the format needs the other changed too. A failed write loses only the
 * line in the file; the record stays in memory.
 */
#include "sdk/CallRecorder.h"

#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

#include <cstdio>

namespace sdk {

CallRecorder::CallRecorder(std::string tag, std::string fileName)
    : _tag(std::move(tag)), _fileName(std::move(fileName)) {}

void CallRecorder::Record(std::string call, std::string name, Properties properties) {
    if (!properties.is_object()) properties = NoProperties();
    // The arguments are moved from here on, so the code below reads them through `record`. The
    // reference holds because nothing else is appended before the method ends.
    CallRecord& record = _records.emplace_back(
        CallRecord{eng::UtcClock::NowTicks(), std::move(call), std::move(name), std::move(properties)});
    if (_verbose) {
        if (record.name.empty())
            eng::Log::InfoF("{} {}", _tag, record.call);
        else
            eng::Log::InfoF("{} {} {}", _tag, record.call, record.name);
    }
    if (_fileName.empty()) return;
    // Joins opening the folder and appending the line into one status, so both failures meet the
    // same check below.
    eng::Status written = [&]() -> eng::Status {
        auto folder = eng::Files::Folder(FOLDER);
        if (!folder) return folder.Err();
        return folder.Value().AppendLine(_fileName, ToJsonLine(record));
    }();
    // One warning per recorder keeps a lasting failure from flooding the log; later calls still
    // try to write.
    if (!written && !_writeFailureLogged) {
        _writeFailureLogged = true;
        eng::Log::WarningF("{} could not write {}/{}: {}", _tag, FOLDER, _fileName, written.ErrorText());
    }
}

// Returns copies, which stay valid after more calls are recorded or the list is cleared.
std::vector<CallRecord> CallRecorder::Find(std::string_view call) const {
    std::vector<CallRecord> found;
    for (const auto& r : _records)
        if (r.call == call) found.push_back(r);
    return found;
}

int CallRecorder::Count(std::string_view call) const {
    int count = 0;
    for (const auto& r : _records)
        if (r.call == call) ++count;
    return count;
}

// The pointer leads into the list, so the next Record or Clear can invalidate it.
const CallRecord* CallRecorder::Last(std::string_view call) const {
    for (auto it = _records.rbegin(); it != _records.rend(); ++it)
        if (it->call == call) return &*it;
    return nullptr;
}

// The text stops at milliseconds, so finer ticks (10,000 make one millisecond) are lost in a round
// trip.
std::string CallRecorder::FormatUtc(int64_t ticks) {
    eng::DateTime t = eng::Calendar::FromTicks(ticks);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", t.year, t.month, t.day, t.hour, t.minute,
                       t.second, t.Millisecond());
}

std::optional<int64_t> CallRecorder::ParseUtc(std::string_view text) {
    int y, mo, d, h, mi, s, ms;
    char z = 0;
    // sscanf needs a terminated string, which a string_view does not promise.
    std::string copy(text);
    // Eight conversions are the seven numbers and the closing letter. The length check turns away
    // text such as "2024-5-01T12:00:00.000Z", which scans but has 23 characters.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms, &z) != 8 ||
        z != 'Z' || copy.size() != 24)
        return std::nullopt;
    auto ticks = eng::Calendar::ToTicks(y, mo, d, h, mi, s);
    if (!ticks) return std::nullopt;
    // Milliseconds are added as ticks: ".250" adds 2,500,000.
    return *ticks + int64_t(ms) * eng::Calendar::TICKS_PER_MILLISECOND;
}

std::string CallRecorder::ToJsonLine(const CallRecord& record) {
    Properties line = NoProperties();
    line["utc"] = FormatUtc(record.utcTicks);
    line["call"] = record.call;
    line["name"] = record.name;
    line["properties"] = record.properties;
    return eng::DumpJson(line);
}

std::optional<CallRecord> CallRecorder::FromJsonLine(std::string_view line) {
    auto parsed = eng::ParseJson(line);
    if (!parsed) return std::nullopt;
    const Properties& json = parsed.Value();
    const Properties* props = eng::JsonFind(json, "properties");
    auto ticks = ParseUtc(eng::JsonGet(json, "utc", ""));
    const Properties* call = eng::JsonFind(json, "call");
    // A missing time fails here as well, because its default does not parse. Only the name may be
    // absent; it then reads as empty.
    if (!ticks || !call || !call->is_string() || !props || !props->is_object()) return std::nullopt;
    return CallRecord{*ticks, call->get<std::string>(), eng::JsonGet(json, "name", ""), *props};
}

std::vector<CallRecord> CallRecorder::ReadFile(std::string_view fileName) {
    std::vector<CallRecord> records;
    auto folder = eng::Files::Folder(FOLDER);
    if (!folder) return records;
    auto text = folder.Value().ReadText(fileName);
    if (!text) return records;
    std::string_view rest = text.Value();
    // Takes one line per round. Without a final newline `end` is npos, so the remainder is still
    // read as a line before the loop stops.
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (auto record = FromJsonLine(line)) records.push_back(std::move(*record));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return records;
}

} // namespace sdk
