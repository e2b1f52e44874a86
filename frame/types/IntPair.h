#pragma once
/// An integer pair (x, y): an item identity (group, value) or a board position, usable as a map key.
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

struct IntPair {
    int x = 0;
    int y = 0;

    auto operator<=>(const IntPair&) const = default;

    /// The identity in an item text "group_value": its first two parts between underscores (a further part
    /// is ignored). (0, 0) for a text without an underscore; nothing when either part is no integer.
    static std::optional<IntPair> ParseGroupValue(std::string_view text);
};

template <> struct std::hash<IntPair> {
    std::size_t operator()(const IntPair& p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^ static_cast<unsigned int>(p.y));
    }
};
