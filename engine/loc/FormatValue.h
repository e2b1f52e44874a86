#pragma once
/// The values a smart-format placeholder can show, and the argument lists that hold them.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

/// Nothing, a 64-bit integer, a double, text or a bool.
class FormatValue {
public:
    using Storage = std::variant<std::monostate, int64_t, double, std::string, bool>;

    FormatValue() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) FormatValue(T v) : _value(static_cast<int64_t>(v)) {}
    FormatValue(bool v) : _value(v) {}
    FormatValue(double v) : _value(v) {}
    FormatValue(float v) : _value(static_cast<double>(v)) {}
    FormatValue(std::string v) : _value(std::move(v)) {}
    FormatValue(std::string_view v) : _value(std::string(v)) {}
    FormatValue(const char* v) : _value(std::string(v)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(_value); }
    const Storage& Get() const { return _value; }
    /// Plain text of the value: empty for nothing, "true"/"false", integers in full, doubles shortest
    /// round-trip.
    std::string ToText() const;

private:
    Storage _value;
};

/// Positional arguments ({0}, {1}) and named arguments ({name}); a selector names a named argument first.
class FormatArgs {
public:
    FormatArgs() = default;
    FormatArgs(std::initializer_list<FormatValue> positional) : _positional(positional) {}

    FormatArgs& Add(FormatValue value);
    FormatArgs& Set(std::string name, FormatValue value);

    /// The named argument called selector, else the positional one when selector is a decimal index; or null.
    const FormatValue* Find(std::string_view selector) const;
    std::size_t PositionalCount() const { return _positional.size(); }

private:
    std::vector<FormatValue> _positional;
    std::map<std::string, FormatValue, std::less<>> _named;
};

} // namespace eng
