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

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    if (s.console) std::fprintf(stderr, "%s %.*s\n", LevelTag(level), int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%s %.*s\n", LevelTag(level), int(text.size()), text.data());
        std::fflush(s.file);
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

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Push(LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

bool LogCapture::ContainsExact(std::string_view line) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == line; });
}

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return int(std::count_if(_lines.begin(), _lines.end(),
                             [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

bool LogCapture::InOrder(const std::vector<std::string>& fragments) const {
    std::lock_guard lock(_mutex);
    size_t next = 0;
    for (const LogLine& l : _lines) {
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
