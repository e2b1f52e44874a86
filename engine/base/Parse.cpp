/*
 * Turns text into numbers in two shared templates, one for integers and one for reals, which the
 * public functions instantiate per type. Both trim the text, take off the sign, let from_chars
 * read the rest and accept the result only if every character was used. RoundHalfEven is separate
 * and works by arithmetic alone.
 */
#include "engine/base/Parse.h"

#include "engine/base/Utf8.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace eng {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the magnitude as uint64_t and applies the sign last, so the lowest value of T, whose
// magnitude exceeds the maximum, still parses.
template <class T> std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Stops an empty text, a lone sign and a second sign as in "+-5".
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Fails on overflow of 64 bits and on leftovers such as the "px" in "12px".
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    using Limits = std::numeric_limits<T>;
    if (negative) {
        // The negative side reaches one further: for int32_t, 2147483648 passes here but fails the
        // positive check below.
        if (magnitude > uint64_t(Limits::max()) + 1) return std::nullopt;
        // Unsigned subtraction wraps by definition, whereas negating the lowest value as a signed
        // T would overflow.
        return T(0 - magnitude);
    }
    if (magnitude > uint64_t(Limits::max())) return std::nullopt;
    return T(magnitude);
}

/// Checks the plain decimal form: sign, digits, '.', digits, exponent. from_chars alone would take "inf" and
/// "nan".
bool IsPlainReal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass but "." fails.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

template <class T> std::optional<T> ParseReal(std::string_view text) {
    text = Trim(text);
    if (!IsPlainReal(text)) return std::nullopt;
    // front() is valid because IsPlainReal has required at least one digit.
    bool negative = text.front() == '-';
    // from_chars takes no leading '+'; the sign is applied afterwards so "-0" keeps its sign.
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    T value{};
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1;
    // The remainder is 0 for an even floor: -3.5 has floor -4 and stays there, while 3.5 has floor
    // 3 and moves up to 4.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

} // namespace eng
