/*
 * Sends each log line to the console, an optional size-limited file and any live captures. All
 * settings and the capture list sit in one process-wide state, and its mutex is held for a whole
 * Write, so lines from different threads do not mix. A capture registers itself for its lifetime
 * and keeps its own lines under a second mutex, taken after the first and never before it.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    bool console = true;
    FILE* file = nullptr;
    std::string filePath;
    /// Bytes in the file so far.
    size_t fileBytes = 0;
    size_t maxFileBytes = Log::DEFAULT_MAX_FILE_BYTES;
    // Not owned: each capture adds and removes itself.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

/// Opens the file for appending and counts what it already holds.
void OpenFile(LogState& s) {
    // If opening fails the handle is null, and Write then skips the file.
    s.file = std::fopen(s.filePath.c_str(), "a");
    s.fileBytes = 0;
    if (s.file && std::fseek(s.file, 0, SEEK_END) == 0)
        if (long size = std::ftell(s.file); size > 0) s.fileBytes = size_t(size);
}

/// The full file becomes "<path>.1" (replacing the older one) and a new file starts: the log never takes
/// more than twice the limit.
void RotateFile(LogState& s) {
    // Needs an open file and the lock held. Closing comes before the rename, since an open handle
    // could keep the old file in use.
    std::fclose(s.file);
    std::rename(s.filePath.c_str(), (s.filePath + ".1").c_str());
    OpenFile(s);
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Relies on the levels being declared in rising order of severity. Lines dropped here do not
    // reach captures either.
    if (level < s.minLevel) return;
    // The text need not end in a null character, so its length is passed along.
    if (s.console) std::fprintf(stderr, "%s %.*s\n", LevelTag(level), int(text.size()), text.data());
    if (s.file) {
        // The size is tested before writing, so no line is split. With a limit of 100 and 95 bytes
        // held, a 20-byte line makes 115 and the next line rotates.
        if (s.fileBytes >= s.maxFileBytes) RotateFile(s);
        // Tested again because rotation reopens the file, which can fail.
        if (s.file) {
            const int written =
                std::fprintf(s.file, "%s %.*s\n", LevelTag(level), int(text.size()), text.data());
            if (written > 0) s.fileBytes += size_t(written);
            // Flushing each line hands it to the system even if the program crashes next.
            std::fflush(s.file);
        }
    }
    for (LogCapture* c : s.captures)
        c->Push(level, text);
}

void Log::Exception(std::string_view context, const std::exception& e) {
    if (context.empty()) {
        Write(LogLevel::Error, e.what());
        return;
    }
    Write(LogLevel::Error, fmt::format("{}: {}", context, e.what()));
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

void Log::SetConsole(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

void Log::SetFile(const std::string& path, size_t maxFileBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Cleared before the early return, so an empty path turns file logging off without leaving a
    // closed handle behind.
    s.file = nullptr;
    s.filePath = path;
    s.maxFileBytes = maxFileBytes;
    if (path.empty()) return;
    OpenFile(s);
    if (s.file && s.fileBytes >= s.maxFileBytes) RotateFile(s);
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Taking the log's lock waits for a Write in progress, so no line is pushed into a capture
    // that is going away.
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Push(LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can read it while other threads log.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    // Takes no lock here because Count locks the same mutex.
    return Count(fragment) > 0;
}

bool LogCapture::ContainsExact(std::string_view line) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == line; });
}

// Counts lines, not occurrences; an empty fragment matches every line.
int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return int(std::count_if(_lines.begin(), _lines.end(),
                             [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

bool LogCapture::InOrder(const std::vector<std::string>& fragments) const {
    std::lock_guard lock(_mutex);
    size_t next = 0;
    for (const LogLine& l : _lines) {
        // A line advances the search by at most one fragment: "a b" alone does not satisfy {"a",
        // "b"}. Unrelated lines between matches are ignored, and an empty list succeeds.
        if (next < fragments.size() && l.text.find(fragments[next]) != std::string::npos) ++next;
    }
    return next == fragments.size();
}

std::vector<LogLine> LogCapture::Errors() const {
    std::lock_guard lock(_mutex);
    std::vector<LogLine> out;
    for (const LogLine& l : _lines)
        if (l.level == LogLevel::Error) out.push_back(l);
    return out;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace eng
