#pragma once
/// Minutes and seconds of a countdown, as the energy counter shows them.
#include <cstdint>
#include <string>
#include <string_view>

struct TimeData {
    int32_t Min = 0;
    int32_t Sec = 0;

    TimeData() = default;
    TimeData(int32_t min, int32_t sec) : Min(min), Sec(sec) {}
    /// Whole minutes and the remaining seconds, both truncated toward zero (-75 gives -1 and -15).
    explicit TimeData(int32_t sec) : Min(sec / 60), Sec(sec % 60) {}

    bool IsZero() const { return Min == 0 && Sec == 0; }
    /// The prefix, then minutes and seconds of at least two digits each: "02:05", "100:00".
    std::string FormatTime(std::string_view prefix) const;
};
