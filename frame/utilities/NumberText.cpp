/*
 * Parses text into integer magnitudes and floats, and lays floats out as text again. Both parsers
 * trim, set the sign aside and accept only text they can consume to its end. The integer path
 * accumulates a capped magnitude that ParseInteger then checks against its target type, while the
 * float path copies accepted characters into a clean string before converting it. Formatting takes
 * the shortest scientific digits and places the decimal point itself. No state is kept between
 * calls.
 */
#include "frame/utilities/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must match first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char may hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view NumberText::Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::pair<bool, unsigned __int128>> NumberText::ParseMagnitude(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Saturating at 2^65 keeps value * 10 + 9 well inside 128 bits however long the text is, and
    // still exceeds the limits of every 64-bit type, so ParseInteger rejects it.
    constexpr unsigned __int128 CAP = static_cast<unsigned __int128>(1) << 65;
    unsigned __int128 value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = std::min<unsigned __int128>(value * 10 + static_cast<unsigned>(c - '0'), CAP);
    }
    return std::make_pair(negative, value);
}

std::optional<float> NumberText::ParseFloat(std::string_view text, bool allowThousands) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity"))
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    // Compared with the sign still attached, so "-NaN" matches nothing here and later fails for
    // having no digits.
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<float>::quiet_NaN();

    // Rebuild the number without its group separators, then convert it correctly rounded.
    std::string clean;
    clean.reserve(body.size() + 1);
    std::size_t i = 0;
    int digits = 0;
    // A comma needs a digit somewhere before it, but group sizes are not checked: "1,,2" reads as
    // 12.
    while (i < body.size() && (IsDigit(body[i]) || (allowThousands && body[i] == ',' && digits > 0))) {
        if (body[i] != ',') {
            clean += body[i];
            ++digits;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean += '.';
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            clean += body[i++];
            ++digits;
        }
    }
    // "5." and ".5" pass, while "." and an empty body stop here.
    if (digits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) exponent += body[j++];
        const std::size_t firstDigit = j;
        while (j < body.size() && IsDigit(body[j]))
            exponent += body[j++];
        // An exponent mark without digits, as in "1e+", makes the whole text malformed.
        if (j == firstDigit) return std::nullopt;
        clean += exponent;
        i = j;
    }
    if (i != body.size()) return std::nullopt;

    float value = 0.0f;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero; tell them apart by the magnitude in double.
        const double wide = std::strtod(clean.c_str(), nullptr);
        value = std::abs(wide) >= 1.0 ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (ec != std::errc() || end != clean.data() + clean.size()) {
        return std::nullopt;
    }
    // The sign is applied last, so "-0" gives negative zero and an overflowing negative gives
    // negative infinity.
    return negative ? -value : value;
}

std::string NumberText::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same float: 1.5
    // becomes "1.5e+00".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (IsDigit(c)) digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Zero leaves early with its sign kept, so negative zero prints as "-0".
    if (digits == "0") return out + "0";

    int exponent = 0;
    const std::string_view expText = text.substr(e + 1);
    // from_chars does not accept a leading '+', so it is skipped.
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0), expText.data() + expText.size(),
                    exponent);
    // scale: the value is 0.d1d2... times 10^scale.
    const int scale = exponent + 1;
    const int count = static_cast<int>(digits.size());
    const int maxDigits = std::max(count, 9);
    // 100 has digits "1" and scale 3, so it takes the zero-padding branch below; 0.00001 has scale
    // -4 and becomes "1E-05".
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        const int shown = scale - 1;
        out += shown < 0 ? "E-" : "E+";
        const int magnitude = std::abs(shown);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        out += digits + std::string(static_cast<std::size_t>(scale - count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(scale)) + "." +
               digits.substr(static_cast<std::size_t>(scale));
    }
    return out;
}
