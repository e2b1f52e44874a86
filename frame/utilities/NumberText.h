#pragma once
/// Number parsing and float formatting with the reference platform's invariant rules, so table cells read and
/// print exactly as they did there.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class NumberText {
public:
    /// The platform's white space around numbers: tab, line feed, vertical tab, form feed, carriage return,
    /// space.
    static bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);

    /// Optional white space, an optional '+' or '-', decimal digits, optional white space; nothing when the
    /// text is malformed or the number does not fit T. "-0" fits an unsigned type.
    template <class T> static std::optional<T> ParseInteger(std::string_view text) {
        static_assert(std::is_integral_v<T>);
        auto magnitude = ParseMagnitude(text);
        if (!magnitude) return std::nullopt;
        const auto [negative, value] = *magnitude;
        if (negative) {
            if (value > static_cast<unsigned __int128>(-static_cast<__int128>(std::numeric_limits<T>::min())))
                return std::nullopt;
            return static_cast<T>(-static_cast<__int128>(value));
        }
        if (value > static_cast<unsigned __int128>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(value);
    }

    /// A single-precision float: optional white space and sign, digits with an optional '.' part (at least
    /// one digit in all), an optional exponent, optional white space; or "Infinity", "-Infinity", "NaN" in
    /// any case. With allowThousands, commas may follow any digit before the '.' ("1,000.5" is 1000.5).
    /// Values beyond the float range give an infinity.
    static std::optional<float> ParseFloat(std::string_view text, bool allowThousands);

    /// The shortest text that reads back as the same float, in the platform's general form: "1.5", "100",
    /// "0.0001", "1E-05", "1.2345679E+11" (scientific beyond 9 integer digits, or below 0.0001), "-0",
    /// "Infinity", "-Infinity", "NaN".
    static std::string FormatFloat(float value);

private:
    /// Sign and magnitude of an integer text; the magnitude saturates above 2^64.
    static std::optional<std::pair<bool, unsigned __int128>> ParseMagnitude(std::string_view text);
};
