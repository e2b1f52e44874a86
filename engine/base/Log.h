#pragma once
/// One thread-safe UTF-8 logger with three levels; sinks are standard error, an optional file and test
/// captures.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fmt/format.h>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel : uint8_t { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A> static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    /// Logs a caught exception as an error: "<context>: <what()>" (just the message when context is empty).
    static void Exception(std::string_view context, const std::exception& e);

    /// Lines below this level are dropped by every sink (the verbosity filter).
    static void SetMinLevel(LogLevel level);
    /// Echo to standard error (on by default).
    static void SetConsole(bool on);
    /// A log file grows to this size before it is rotated.
    static constexpr size_t DEFAULT_MAX_FILE_BYTES = 1024 * 1024;
    /// Also append every line to this file (empty path closes it). Past maxFileBytes the file is moved to
    /// "<path>.1" (replacing the older one) and a new one is started, so the log stays bounded.
    static void SetFile(const std::string& path, size_t maxFileBytes = DEFAULT_MAX_FILE_BYTES);
};

/// Collects every line written while it lives (tests assert on it). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    bool ContainsExact(std::string_view line) const;
    int Count(std::string_view fragment) const;
    /// True if the fragments appear in this order (not necessarily adjacent).
    bool InOrder(const std::vector<std::string>& fragments) const;
    std::vector<LogLine> Errors() const;
    void Clear();

private:
    friend class Log;
    void Push(LogLevel level, std::string_view text);
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

} // namespace eng
