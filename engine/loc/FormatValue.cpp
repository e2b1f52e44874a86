/*
 * Converts stored values to text and resolves a placeholder's selector to an argument.
 */
#include "engine/loc/FormatValue.h"

#include <charconv>
#include <fmt/format.h>

namespace eng {

std::string FormatValue::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Visitor{}, _value);
}

FormatArgs& FormatArgs::Add(FormatValue value) {
    _positional.push_back(std::move(value));
    return *this;
}

FormatArgs& FormatArgs::Set(std::string name, FormatValue value) {
    _named.insert_or_assign(std::move(name), std::move(value));
    return *this;
}

// An argument named "0" hides positional argument 0. The result points into this object's
// containers, so a later Add can invalidate it when the vector reallocates.
const FormatValue* FormatArgs::Find(std::string_view selector) const {
    if (auto it = _named.find(selector); it != _named.end()) return &it->second;
    // With digits only, from_chars consumes the whole selector, so end needs no check: "-1" and
    // "1a" give null, while "01" finds index 1.
    if (selector.empty() || selector.find_first_not_of("0123456789") != std::string_view::npos)
        return nullptr;
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(selector.data(), selector.data() + selector.size(), index);
    if (ec != std::errc() || index >= _positional.size()) return nullptr;
    return &_positional[index];
}

} // namespace eng
