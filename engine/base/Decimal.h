#pragma once
/// An exact decimal number for money and prices: 96-bit mantissa, power-of-ten scale 0..28 and a sign.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Value = (-1)^negative × mantissa / 10^scale, laid out like the reference platform's decimal type. The
/// scale is kept through text and arithmetic ("12.50" stays "12.50"); equality compares values (1.0 == 1.00).
/// When a result needs more than 96 bits, its scale is reduced with half-even rounding; if even scale 0 does
/// not fit, the Try* forms give nothing and the operators log an error and saturate.
class Decimal {
public:
    static constexpr int MAX_SCALE = 28;

    constexpr Decimal() = default;
    /// Nothing for a scale above 28.
    static std::optional<Decimal> FromParts(uint32_t low, uint32_t mid, uint32_t high, bool negative,
                                            int scale);
    static Decimal FromInt64(int64_t value);
    /// Rounded to 15 significant digits, trailing zeros dropped, as the reference platform converts; nothing
    /// for NaN, infinities and magnitudes beyond the decimal range.
    static std::optional<Decimal> FromDouble(double value);
    /// Invariant text: optional blanks, optional '+' or '-', digits with an optional '.' part, optional
    /// blanks. Digits beyond the 28th place or the 96-bit mantissa are rounded half to even; an integer part
    /// too large gives nothing.
    static std::optional<Decimal> Parse(std::string_view text);
    /// Invariant text with the scale's digits after '.', "-" only for non-zero negatives: "12.50", "-0.99".
    std::string ToString() const;
    double ToDouble() const;

    static constexpr Decimal MaxValue() { return Decimal(MANTISSA_MAX, 0, false); }
    static constexpr Decimal MinValue() { return Decimal(MANTISSA_MAX, 0, true); }

    uint32_t Low() const { return uint32_t(_mantissa); }
    uint32_t Mid() const { return uint32_t(_mantissa >> 32); }
    uint32_t High() const { return uint32_t(_mantissa >> 64); }
    int Scale() const { return _scale; }
    bool IsNegative() const { return _negative; }
    bool IsZero() const { return _mantissa == 0; }

    static std::optional<Decimal> TryAdd(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> TrySubtract(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> TryMultiply(const Decimal& a, int64_t factor);
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(int64_t factor) const;
    Decimal operator-() const { return Decimal(_mantissa, _scale, !_negative); }

    /// Rounds to at most `decimals` places, halves away from zero (1.005 → 1.01, -0.995 → -1.00). A value
    /// with fewer places is unchanged.
    Decimal RoundAwayFromZero(int decimals) const;

    /// -1, 0 or 1 by value.
    static int Compare(const Decimal& a, const Decimal& b);
    bool operator==(const Decimal& o) const { return Compare(*this, o) == 0; }
    std::strong_ordering operator<=>(const Decimal& o) const { return Compare(*this, o) <=> 0; }

private:
    using U128 = unsigned __int128;
    static constexpr U128 MANTISSA_MAX = (U128(1) << 96) - 1;

    constexpr Decimal(U128 mantissa, int scale, bool negative)
        : _mantissa(mantissa), _scale(uint8_t(scale)), _negative(negative) {}
    static Decimal Saturate(bool negative, const char* op);

    U128 _mantissa = 0;
    uint8_t _scale = 0;
    bool _negative = false;
};

} // namespace eng
