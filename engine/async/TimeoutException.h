#pragma once
/// Thrown inside a task when a wait given a time-out ran out before it completed.
#include <exception>

namespace eng {

class TimeoutException : public std::exception {
public:
    const char* what() const noexcept override { return "operation timed out"; }
};

} // namespace eng
