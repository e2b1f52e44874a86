#pragma once
/// Strict, locale-independent number parsing and the rounding rules game arithmetic relies on.
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

/// Decimal digits with an optional leading '+' or '-'; surrounding ASCII blanks are ignored. Anything else
/// (hex, thousands separators, trailing text, out of range) gives nothing.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

/// Digits with an optional '.' part and an optional exponent ("1.5", "-.5", "2e3"), an optional sign and
/// surrounding ASCII blanks. No hex, "inf" or "nan"; out of range gives nothing. Correctly rounded.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

/// Nearest integer value, halves to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2), whatever the FPU mode.
double RoundHalfEven(double value);

} // namespace eng
