#pragma once
/// Member names and values of the game's enumerations, so table cells can name members and logs and
/// analytics can print them.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

template <class T> struct EnumMember {
    std::string_view name;
    T value;
};

/// Specialised beside each enumeration: NAME (the type's name) and MEMBERS (every member in declaration
/// order).
template <class T> struct EnumInfo;

class Enums {
public:
    /// The member of that name, compared without regard to ASCII case when ignoreCase is set.
    template <class T> static std::optional<T> FromName(std::string_view name, bool ignoreCase) {
        for (const auto& member : EnumInfo<T>::MEMBERS)
            if (ignoreCase ? EqualsIgnoreCase(member.name, name) : member.name == name) return member.value;
        return std::nullopt;
    }

    template <class T> static bool IsDefined(T value) {
        return std::any_of(EnumInfo<T>::MEMBERS.begin(), EnumInfo<T>::MEMBERS.end(),
                           [value](const auto& member) { return member.value == value; });
    }

    /// The member's name; the number for a value that is no member (as the reference platform prints it).
    template <class T> static std::string ToString(T value) {
        for (const auto& member : EnumInfo<T>::MEMBERS)
            if (member.value == value) return std::string(member.name);
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
    }

    template <class T> static constexpr std::size_t Count() { return EnumInfo<T>::MEMBERS.size(); }

private:
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
};
