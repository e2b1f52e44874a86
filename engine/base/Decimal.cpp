/*
 * Does decimal arithmetic in a 256-bit integer and then squeezes each result back into a 96-bit
 * mantissa with a scale of 0 to 28. Parsed text, converted doubles, sums and products build a
 * Wide, pass through Normalize, and only then are read back with Low128. Align first brings two
 * operands to one scale, for sums and for comparison. The operators call the Try forms and fall
 * back to Saturate when those give nothing. Sign and magnitude are kept apart, so a zero can carry
 * a negative flag, which ToString and Compare ignore.
 */
#include "engine/base/Decimal.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace eng {
namespace {

using U128 = unsigned __int128;

/// A 256-bit unsigned integer in 32-bit limbs: room for a 96-bit mantissa times 10^28 and more.
struct Wide {
    // Least significant limb first. The zero initializer matters: From fills only the lower four
    // limbs and relies on the rest being zero.
    uint32_t w[8] = {};

    static Wide From(U128 v) {
        Wide r;
        for (int i = 0; i < 4; ++i)
            r.w[i] = uint32_t(v >> (32 * i));
        return r;
    }
    // Reads the lower four limbs only, so callers run Normalize first, which leaves limbs 3 to 7
    // zero when it succeeds.
    U128 Low128() const {
        U128 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 32) | w[i];
        return v;
    }
    bool Fits96() const {
        return std::all_of(w + 3, w + 8, [](uint32_t x) { return x == 0; });
    }
    bool IsOdd() const { return w[0] & 1; }

    // Schoolbook multiplication by the two 32-bit halves of the factor. A carry out of the top
    // limb is dropped, so the product is kept modulo 2^256.
    void Multiply(uint64_t factor) {
        uint32_t f[2] = {uint32_t(factor), uint32_t(factor >> 32)};
        uint32_t out[8] = {};
        for (int j = 0; j < 2; ++j) {
            uint64_t carry = 0;
            for (int i = 0; i + j < 8; ++i) {
                // This cannot overflow 64 bits: (2^32-1)^2 plus two further values of at most
                // 2^32-1 comes to at most 2^64-1.
                uint64_t t = uint64_t(w[i]) * f[j] + out[i + j] + carry;
                out[i + j] = uint32_t(t);
                carry = t >> 32;
            }
        }
        std::copy(out, out + 8, w);
    }
    void Add(uint32_t v) {
        uint64_t carry = v;
        for (int i = 0; i < 8 && carry; ++i) {
            uint64_t t = uint64_t(w[i]) + carry;
            w[i] = uint32_t(t);
            carry = t >> 32;
        }
    }
    /// Divides in place; returns the remainder.
    uint32_t Divide(uint32_t d) {
        // Long division from the top limb down. The remainder stays below d, so each partial
        // quotient fits one 32-bit limb. The divisor must not be zero.
        uint64_t rem = 0;
        for (int i = 7; i >= 0; --i) {
            uint64_t cur = (rem << 32) | w[i];
            w[i] = uint32_t(cur / d);
            rem = cur % d;
        }
        return uint32_t(rem);
    }
    static int Cmp(const Wide& a, const Wide& b) {
        for (int i = 7; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    static Wide Sum(const Wide& a, const Wide& b) {
        Wide r;
        uint64_t carry = 0;
        for (int i = 0; i < 8; ++i) {
            uint64_t t = uint64_t(a.w[i]) + b.w[i] + carry;
            r.w[i] = uint32_t(t);
            carry = t >> 32;
        }
        return r;
    }
    /// a - b for a >= b.
    static Wide Difference(const Wide& a, const Wide& b) {
        Wide r;
        int64_t borrow = 0;
        for (int i = 0; i < 8; ++i) {
            int64_t t = int64_t(a.w[i]) - b.w[i] - borrow;
            borrow = t < 0;
            // A negative limb result borrows 2^32 from the next limb: 0 - 1 gives t = -1, stores
            // 0xFFFFFFFF and carries a borrow of 1.
            r.w[i] = uint32_t(t + (borrow << 32));
        }
        return r;
    }
};

/// Drops low digits until the mantissa fits 96 bits and the scale 28, rounding half to even. `sticky` says
/// that non-zero digits below the current ones were dropped already. False when even scale 0 does not fit.
bool Normalize(Wide& m, int& scale, bool sticky) {
    uint32_t last = 0;
    bool removed = false;
    while (!m.Fits96() || scale > Decimal::MAX_SCALE) {
        if (scale == 0) return false;
        // The digit from the previous round is about to be overwritten. Folding it into sticky
        // lets the final test tell an exact half from slightly more: dropping 51 from 1251 leaves
        // 12 with last 5 and sticky set, so it rounds up to 13, while 1250 stays at the even 12.
        if (removed) sticky |= last != 0;
        last = m.Divide(10);
        removed = true;
        --scale;
    }
    if (removed && (last > 5 || (last == 5 && (sticky || m.IsOdd())))) {
        m.Add(1);
        // Rounding up can carry to exactly 2^96, which needs one more digit dropped. That digit is
        // a 6, which decides the rounding alone, so sticky can restart as false. At scale 0 the
        // second call returns false.
        if (!m.Fits96()) return Normalize(m, scale, false);
    }
    return true;
}

/// Both magnitudes at the larger scale.
int Align(U128 a, int sa, U128 b, int sb, Wide& x, Wide& y) {
    // Raising the smaller scale loses nothing, whereas lowering the larger one could drop digits.
    // At most 28 steps on a 96-bit mantissa stay below 2^190, so a later Sum has room too.
    // Example: 1.5 and 2.25 become 150 and 225 at scale 2.
    int scale = std::max(sa, sb);
    x = Wide::From(a);
    y = Wide::From(b);
    for (int i = sa; i < scale; ++i)
        x.Multiply(10);
    for (int i = sb; i < scale; ++i)
        y.Multiply(10);
    return scale;
}

} // namespace

std::optional<Decimal> Decimal::FromParts(uint32_t low, uint32_t mid, uint32_t high, bool negative,
                                          int scale) {
    if (scale < 0 || scale > MAX_SCALE) return std::nullopt;
    return Decimal((U128(high) << 64) | (U128(mid) << 32) | low, scale, negative);
}

Decimal Decimal::FromInt64(int64_t value) {
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude 2^63 has
    // no positive int64_t form.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    return Decimal(magnitude, 0, value < 0);
}

std::optional<Decimal> Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // 15 significant digits: "d.dddddddddddddde±x".
    std::string text = fmt::format("{:.14e}", std::fabs(value));
    size_t e = text.find('e');
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' is left for it to read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    Wide m;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '.') continue;
        m.Multiply(10);
        m.Add(uint32_t(text[i] - '0'));
    }
    // The 15 digits were read as one integer, with 14 of them after the point. For 0.1 the text is
    // "1.00000000000000e-01", so the scale is 14 + 1 = 15, and the zero stripping below ends at
    // mantissa 1, scale 1.
    int scale = 14 - exponent;
    for (; scale < 0; ++scale)
        m.Multiply(10);
    if (!Normalize(m, scale, false)) return std::nullopt;
    U128 mantissa = m.Low128();
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    // A tiny negative value can round to zero; the sign is dropped then.
    return Decimal(mantissa, scale, value < 0 && mantissa != 0);
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // One side of the dot may be empty, so "5." and ".5" are accepted, but a lone "." or sign is
    // not.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    auto digitsOnly = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digitsOnly(whole) || !digitsOnly(fraction)) return std::nullopt;
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    // The largest mantissa has 29 digits. Leading zeros are gone by now, so they do not count
    // against this limit, and a 29-digit number that is still too large is refused by Normalize.
    if (whole.size() > 29) return std::nullopt;

    // Keep up to 70 digits (the wide integer holds 77); the rest only matters for rounding.
    constexpr size_t KEPT_DIGITS = 70;
    Wide m;
    size_t kept = 0;
    int scale = 0;
    bool sticky = false;
    for (char c : whole) {
        m.Multiply(10);
        m.Add(uint32_t(c - '0'));
        ++kept;
    }
    for (char c : fraction) {
        if (kept < KEPT_DIGITS) {
            m.Multiply(10);
            m.Add(uint32_t(c - '0'));
            ++kept;
            ++scale;
        } else {
            // Digits are only skipped once 70 are kept, at least 41 of them in the fraction. The
            // scale is then above 28, so Normalize is sure to drop digits and make use of sticky.
            sticky |= c != '0';
        }
    }
    if (!Normalize(m, scale, sticky)) return std::nullopt;
    return Decimal(m.Low128(), scale, negative);
}

std::string Decimal::ToString() const {
    std::string digits;
    U128 m = _mantissa;
    do {
        digits += char('0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    // Digits are still in reverse here, so these become leading zeros and leave at least one digit
    // before the point: mantissa 5 at scale 2 turns into "005" and then "0.05".
    while (digits.size() <= _scale)
        digits += '0';
    std::reverse(digits.begin(), digits.end());
    if (_scale > 0) digits.insert(digits.size() - _scale, 1, '.');
    if (_negative && _mantissa != 0) digits.insert(0, 1, '-');
    return digits;
}

double Decimal::ToDouble() const {
    // Going through text lets from_chars round once to the nearest double; converting the mantissa
    // and dividing by a power of ten could round twice.
    std::string text = ToString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<Decimal> Decimal::TryAdd(const Decimal& a, const Decimal& b) {
    Wide x, y;
    int scale = Align(a._mantissa, a._scale, b._mantissa, b._scale, x, y);
    Wide r;
    bool negative;
    // Equal signs add magnitudes; otherwise the smaller is taken from the larger, as Difference
    // requires, and the larger one's sign wins. 1.50 + -2.25 compares 150 with 225 and gives
    // -0.75.
    if (a._negative == b._negative) {
        r = Wide::Sum(x, y);
        negative = a._negative;
    } else if (Wide::Cmp(x, y) >= 0) {
        r = Wide::Difference(x, y);
        negative = a._negative;
    } else {
        r = Wide::Difference(y, x);
        negative = b._negative;
    }
    if (!Normalize(r, scale, false)) return std::nullopt;
    return Decimal(r.Low128(), scale, negative);
}

std::optional<Decimal> Decimal::TrySubtract(const Decimal& a, const Decimal& b) {
    return TryAdd(a, -b);
}

std::optional<Decimal> Decimal::TryMultiply(const Decimal& a, int64_t factor) {
    Wide m = Wide::From(a._mantissa);
    // A 96-bit mantissa times a 64-bit factor needs at most 160 bits, so nothing is lost before
    // Normalize.
    m.Multiply(factor < 0 ? uint64_t(0) - uint64_t(factor) : uint64_t(factor));
    int scale = a._scale;
    if (!Normalize(m, scale, false)) return std::nullopt;
    return Decimal(m.Low128(), scale, a._negative != (factor < 0));
}

Decimal Decimal::Saturate(bool negative, const char* op) {
    Log::ErrorF("[Decimal] {} overflows the decimal range; the result is clamped", op);
    return negative ? MinValue() : MaxValue();
}

Decimal Decimal::operator+(const Decimal& o) const {
    if (auto r = TryAdd(*this, o)) return *r;
    // Only operands of the same sign can overflow a sum, so the left operand's sign is also the
    // sign of the true result.
    return Saturate(_negative, "addition");
}

Decimal Decimal::operator-(const Decimal& o) const {
    if (auto r = TrySubtract(*this, o)) return *r;
    return Saturate(_negative, "subtraction");
}

Decimal Decimal::operator*(int64_t factor) const {
    if (auto r = TryMultiply(*this, factor)) return *r;
    return Saturate(_negative != (factor < 0), "multiplication");
}

Decimal Decimal::RoundAwayFromZero(int decimals) const {
    decimals = std::clamp(decimals, 0, MAX_SCALE);
    if (_scale <= decimals) return *this;
    U128 m = _mantissa;
    uint32_t last = 0;
    for (int i = decimals; i < _scale; ++i) {
        last = uint32_t(m % 10);
        m /= 10;
    }
    // After the loop, last is the highest dropped digit, which alone decides a half-away rounding.
    // 1.2345 to 2 places drops 5, then 4, and stays 1.23. The increment cannot exceed 96 bits
    // because at least one digit was removed.
    if (last >= 5) ++m;
    return Decimal(m, decimals, _negative);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    // A zero counts as non-negative whatever its flag says, so -0 and 0 compare equal.
    bool aNeg = a._negative && a._mantissa != 0;
    bool bNeg = b._negative && b._mantissa != 0;
    if (a._mantissa == 0 && b._mantissa == 0) return 0;
    if (aNeg != bNeg) return aNeg ? -1 : 1;
    Wide x, y;
    Align(a._mantissa, a._scale, b._mantissa, b._scale, x, y);
    int magnitude = Wide::Cmp(x, y);
    return aNeg ? -magnitude : magnitude;
}

} // namespace eng
