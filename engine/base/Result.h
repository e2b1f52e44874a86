#pragma once
/// A value or an error text: what engine calls return instead of throwing.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace eng {

/// The failure side of a Result: a human-readable message (for file errors, the system's text).
struct Error {
    std::string message;
};

inline Error Fail(std::string message) {
    return Error{std::move(message)};
}

/// Either a T or an E. E defaults to Error; other error types (JSON parse errors) carry more detail.
template <class T, class E = Error> class Result {
public:
    Result(T value) : _data(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : _data(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return _data.index() == 0; }
    explicit operator bool() const { return Ok(); }

    /// The value; only valid when Ok().
    T& Value() & { return std::get<0>(_data); }
    const T& Value() const& { return std::get<0>(_data); }
    T&& Value() && { return std::get<0>(std::move(_data)); }
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(_data) : std::move(fallback); }

    /// The error; only valid when !Ok().
    const E& Err() const { return std::get<1>(_data); }
    const std::string& ErrorText() const { return Err().message; }

private:
    std::variant<T, E> _data;
};

/// Success or an error, for operations without a value.
template <class E> class Result<void, E> {
public:
    Result() = default;
    Result(E error) : _error(std::move(error)) {}

    bool Ok() const { return !_error.has_value(); }
    explicit operator bool() const { return Ok(); }
    const E& Err() const { return *_error; }
    const std::string& ErrorText() const { return _error->message; }

private:
    std::optional<E> _error;
};

using Status = Result<void>;

} // namespace eng
