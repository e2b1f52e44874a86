#pragma once
/// An integer pair (x, y): an item identity (group, value) or a board position, usable as a map key.
#include <compare>
#include <cstddef>
#include <functional>

struct IntPair {
    int x = 0;
    int y = 0;

    auto operator<=>(const IntPair&) const = default;
};

template <> struct std::hash<IntPair> {
    std::size_t operator()(const IntPair& p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^ static_cast<unsigned int>(p.y));
    }
};
