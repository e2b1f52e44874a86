/*
 * Formats integers and doubles by way of two plain structures. ParseStandard or, when it refuses,
 * ParseCustom reads the format into a NumberFormat; ToDigits turns the value into unsigned,
 * already rounded digit strings; Compose then trims, pads, groups and signs them. Rounding is done
 * on decimal text, and no step consults the locale. A refusal leaves the output string untouched.
 */
#include "engine/loc/DefaultFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace eng {
namespace {

constexpr int MAX_DECIMALS = 20;
// Extra exact digits printed past the rounding position, so fmt's own rounding never reaches it.
constexpr int GUARD_DIGITS = 30;

// minInt and minFrac are reached by adding zeros, while maxFrac is the place where rounding
// happens. Both parsers keep minFrac <= maxFrac <= MAX_DECIMALS: "0.0#" gives minInt 1, minFrac 1
// and maxFrac 2.
struct NumberFormat {
    bool grouping = false;
    bool integerOnly = false;
    int minInt = 1;
    int minFrac = 0;
    int maxFrac = 0;
};

std::optional<NumberFormat> ParseStandard(std::string_view f) {
    // Clearing bit 0x20 upper-cases an ASCII letter, so "n2" reads as "N2". Reading f[0] needs a
    // non-empty format; TryFormat deals with the empty one first.
    const char letter = static_cast<char>(f[0] & ~0x20);
    if (letter != 'N' && letter != 'F' && letter != 'D') return std::nullopt;
    int digits = letter == 'D' ? 1 : 2;
    if (f.size() > 1) {
        std::string_view rest = f.substr(1);
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), digits);
        // The end check refuses trailing text such as "N2x"; the lower bound is needed because
        // from_chars accepts the minus sign in "N-1".
        if (ec != std::errc() || end != rest.data() + rest.size() || digits < 0 || digits > MAX_DECIMALS)
            return std::nullopt;
    }
    NumberFormat nf;
    if (letter == 'D') {
        nf.integerOnly = true;
        nf.minInt = digits;
    } else {
        nf.grouping = letter == 'N';
        nf.minFrac = nf.maxFrac = digits;
    }
    return nf;
}

std::optional<NumberFormat> ParseCustom(std::string_view f) {
    if (f.find_first_not_of("0#,.") != std::string_view::npos) return std::nullopt;
    const std::size_t dot = f.find('.');
    std::string_view intPattern = f.substr(0, dot);
    std::string_view fracPattern = dot == std::string_view::npos ? std::string_view{} : f.substr(dot + 1);
    // A second dot or a late comma lands in fracPattern, so "0.0.0" and "0.0,0" are refused here.
    if (fracPattern.find_first_not_of("0#") != std::string_view::npos) return std::nullopt;
    if (intPattern.find_first_of("0#") == std::string_view::npos && fracPattern.empty()) return std::nullopt;
    // Commas only between digit placeholders: a leading or trailing comma would mean scaling, not grouping.
    if (!intPattern.empty() && (intPattern.front() == ',' || intPattern.back() == ',')) return std::nullopt;
    if (intPattern.find(",,") != std::string_view::npos) return std::nullopt;
    if (fracPattern.size() > static_cast<std::size_t>(MAX_DECIMALS)) return std::nullopt;

    NumberFormat nf;
    nf.grouping = intPattern.find(',') != std::string_view::npos;
    nf.minInt = static_cast<int>(std::count(intPattern.begin(), intPattern.end(), '0'));
    const std::size_t lastZero = fracPattern.rfind('0');
    // Each place up to the last '0' is mandatory, so "0.#0" gives minFrac 2, just like "0.00".
    nf.minFrac = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero) + 1;
    nf.maxFrac = static_cast<int>(fracPattern.size());
    return nf;
}

/// Sign and decimal digits of a number rounded half away from zero to maxFrac decimals.
struct Digits {
    bool negative = false;
    std::string intPart;
    std::string fracPart;
};

Digits ToDigits(int64_t v) {
    Digits d;
    d.negative = v < 0;
    // Negating in unsigned arithmetic keeps the lowest int64_t well defined: its magnitude,
    // 9223372036854775808, does not fit in int64_t.
    const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    d.intPart = std::to_string(magnitude);
    return d;
}

// v must be finite, because the text of NaN or infinity has no dot to cut at. The digit after
// maxFrac decides the rounding: 0.125 with maxFrac 2 gives "012" and then a 5, so "013", that is
// 0.13. The stored binary value counts, so 2.675, held slightly below that, becomes 2.67.
Digits ToDigits(double v, int maxFrac) {
    Digits d;
    d.negative = std::signbit(v);
    std::string text = fmt::format("{:.{}f}", std::fabs(v), maxFrac + GUARD_DIGITS);
    const std::size_t dot = text.find('.');
    std::string all = text.substr(0, dot) + text.substr(dot + 1, maxFrac);
    const bool roundUp = text[dot + 1 + maxFrac] >= '5';
    if (roundUp) {
        // Carries through trailing nines and grows the number in front if none stops it: 9.96 with
        // maxFrac 1 goes from "99" to "100", which splits into "10" and "0".
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9')
            all[--i] = '0';
        if (i == 0)
            all.insert(all.begin(), '1');
        else
            ++all[i - 1];
    }
    d.intPart = all.substr(0, all.size() - maxFrac);
    d.fracPart = all.substr(all.size() - maxFrac);
    return d;
}

std::string Compose(Digits d, const NumberFormat& nf) {
    while (static_cast<int>(d.fracPart.size()) > nf.minFrac && d.fracPart.back() == '0')
        d.fracPart.pop_back();
    while (static_cast<int>(d.fracPart.size()) < nf.minFrac)
        d.fracPart += '0';
    // With the leading zeros gone, minInt alone decides whether one shows: 0.5 is ".5" under "#.#"
    // and "0.5" under "0.#".
    const std::size_t firstNonZero = d.intPart.find_first_not_of('0');
    d.intPart.erase(0, firstNonZero == std::string::npos ? d.intPart.size() : firstNonZero);
    // Tested on the rounded digits, so -0.001 under "F2" is "0.00" without a minus sign.
    const bool zero = d.intPart.empty() && d.fracPart.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(d.intPart.size()) < nf.minInt)
        d.intPart.insert(0, nf.minInt - d.intPart.size(), '0');

    std::string out = d.negative && !zero ? "-" : "";
    for (std::size_t i = 0; i < d.intPart.size(); ++i) {
        // Counts the digits still to come, padding included: 1234567 becomes "1,234,567", and 5
        // under "0,000" becomes "0,005".
        if (nf.grouping && i > 0 && (d.intPart.size() - i) % 3 == 0) out += ',';
        out += d.intPart[i];
    }
    if (!d.fracPart.empty()) out += "." + d.fracPart;
    return out;
}

} // namespace

bool DefaultFormatter::TryFormat(const FormatValue& value, std::string_view options, std::string& out) const {
    if (options.empty()) {
        out += value.ToText();
        return true;
    }
    const auto* integer = std::get_if<int64_t>(&value.Get());
    const auto* real = std::get_if<double>(&value.Get());
    if (!integer && !real) return false;

    std::optional<NumberFormat> nf = ParseStandard(options);
    if (!nf) nf = ParseCustom(options);
    // A "D" format refuses a double instead of rounding it.
    if (!nf || (nf->integerOnly && !integer)) return false;

    if (integer) {
        out += Compose(ToDigits(*integer), *nf);
    } else if (std::isnan(*real)) {
        out += "NaN";
    } else if (std::isinf(*real)) {
        out += *real < 0 ? "-Infinity" : "Infinity";
    } else {
        out += Compose(ToDigits(*real, nf->maxFrac), *nf);
    }
    return true;
}

} // namespace eng
