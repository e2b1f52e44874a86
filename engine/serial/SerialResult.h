#pragma once
/// A value or a failure description: what the cipher and the serializer return instead of throwing.
#include <optional>
#include <string>
#include <utility>

namespace eng {

template <class T> class SerialResult {
public:
    static SerialResult Success(T value) {
        SerialResult r;
        r._value.emplace(std::move(value));
        return r;
    }
    static SerialResult Failure(std::string error) {
        SerialResult r;
        r._error = error.empty() ? std::string("unknown error") : std::move(error);
        return r;
    }

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    /// Only valid when Ok().
    const T& Value() const& { return *_value; }
    T& Value() & { return *_value; }
    T&& Value() && { return std::move(*_value); }
    /// Empty when Ok().
    const std::string& Error() const { return _error; }

private:
    SerialResult() = default;
    std::optional<T> _value;
    std::string _error;
};

} // namespace eng
