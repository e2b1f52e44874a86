/*
 * Pins down a decimal number type by its printed text and by its stored bits. Text, doubles,
 * integers or raw parts become a Decimal through factories that give an empty result when the
 * value cannot be held; FromInt64 is the exception and needs no such check. The Try methods report
 * overflow in the same way, while the operators saturate at the nearest limit and log an error.
 * Equality goes by value and ignores the scale, so the tests compare ToString or the bits wherever
 * trailing zeros matter.
 */
#include "engine/base/Decimal.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// The value is a 96-bit whole number, split into three words with the lowest first, divided by 10
// to the power of scale. 12.50 is therefore 1250 with scale 2. The sign is kept apart, so zero can
// be negative too.
struct Bits {
    uint32_t low, mid, high;
    int scale;
    bool negative;
};

// Needed beside operator==, which treats 1.0 and 1.00 as equal and would miss a wrong scale.
void ExpectBits(const Decimal& d, const Bits& b) {
    EXPECT_EQ(d.Low(), b.low);
    EXPECT_EQ(d.Mid(), b.mid);
    EXPECT_EQ(d.High(), b.high);
    EXPECT_EQ(d.Scale(), b.scale);
    EXPECT_EQ(d.IsNegative(), b.negative);
}

// For literals known to be valid; value() throws when Parse gives nothing.
Decimal D(const char* text) {
    return Decimal::Parse(text).value();
}

// Expected texts and bits are what the reference platform's decimal type gives (checked with mono).
TEST(Decimal, ParsesInvariantText) {
    struct Case {
        const char* text;
        const char* printed;
        Bits bits;
    };
    // Typed zeros after the point survive as scale, while leading zeros, a plus sign and outer
    // spaces vanish. "-0.000" keeps its sign bit but prints without a minus.
    // "1.0000000000000000000000000001" is stored as 10^28 + 1, which is why its low word is one
    // more than that of the last row, whose 29 nines round up to 10^28 at scale 27.
    const Case cases[] = {
        {"12.50", "12.50", {1250, 0, 0, 2, false}},
        {"-0.99", "-0.99", {99, 0, 0, 2, true}},
        {"0", "0", {0, 0, 0, 0, false}},
        {"0.000", "0.000", {0, 0, 0, 3, false}},
        {"-0.000", "0.000", {0, 0, 0, 3, true}},
        {"+5", "5", {5, 0, 0, 0, false}},
        {" 7 ", "7", {7, 0, 0, 0, false}},
        {"1.", "1", {1, 0, 0, 0, false}},
        {".5", "0.5", {5, 0, 0, 1, false}},
        {"007.10", "7.10", {710, 0, 0, 2, false}},
        {"79228162514264337593543950335",
         "79228162514264337593543950335",
         {4294967295u, 4294967295u, 4294967295u, 0, false}},
        {"-79228162514264337593543950335",
         "-79228162514264337593543950335",
         {4294967295u, 4294967295u, 4294967295u, 0, true}},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001", {1, 0, 0, 28, false}},
        {"1.0000000000000000000000000001",
         "1.0000000000000000000000000001",
         {268435457u, 1042612833u, 542101086u, 28, false}},
        // Beyond 28 places: rounded half to even.
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002", {2, 0, 0, 28, false}},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002", {2, 0, 0, 28, false}},
        {"0.000000000000000000000000000250001", "0.0000000000000000000000000003", {3, 0, 0, 28, false}},
        {"1.23456789012345678901234567895",
         "1.2345678901234567890123456790",
         {1849262358u, 1186908593u, 669260594u, 28, false}},
        // 29 significant digits that do not fit the mantissa at scale 28.
        {"9.9999999999999999999999999999",
         "10.000000000000000000000000000",
         {268435456u, 1042612833u, 542101086u, 27, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = Decimal::Parse(c.text);
        // Must stop here on failure, because the next lines dereference d.
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ToString(), c.printed);
        ExpectBits(*d, c.bits);
    }
}

TEST(Decimal, RejectsMalformedText) {
    // 79228162514264337593543950336 is 2^96, one more than the mantissa can hold. Exponents, group
    // separators and a space between sign and digits are refused rather than skipped, and a sign
    // or a point without digits is not a number.
    for (const char* text : {"", " ", "-", "+", ".", "1.2.3", "1e5", "0x10", "1,000", "12a", "--1", "+-1",
                             "- 1", "inf", "NaN", "99999999999999999999999999999.5",
                             "79228162514264337593543950336", "100000000000000000000000000000"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Decimal::Parse(text).has_value());
    }
}

TEST(Decimal, TextRoundTrips) {
    // Only texts already in printed form belong here; "+5" or "007.10" would parse but come back
    // changed. The last entry fills all 96 bits at scale 1.
    for (const char* text :
         {"0", "1", "-1", "12.50", "-0.99", "0.01", "1234567.8900", "0.0000000000000000000000000001",
          "-79228162514264337593543950335", "7922816251426433759354395033.5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(D(text).ToString(), text);
    }
}

TEST(Decimal, FromDoubleKeepsFifteenDigits) {
    struct Case {
        double value;
        const char* printed;
    };
    // A double is first cut to 15 significant digits, which hides binary noise:
    // 0.30000000000000004 becomes 0.3. The limit of 28 places applies as well, so
    // 1.23456789012345e-20 keeps just nine of its digits, and 5e-29, half of the smallest unit,
    // gives 0. Trailing zeros are not kept, so 1.0 prints as "1".
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {12.5, "12.5"},
        {-0.99, "-0.99"},
        {123456789.123456789, "123456789.123457"},
        {1e-20, "0.00000000000000000001"},
        {1.23456789012345e-20, "0.0000000000000000000123456789"},
        {1e-29, "0"},
        {5e-29, "0"},
        {0.30000000000000004, "0.3"},
        {1e20, "100000000000000000000"},
        {7.9e28, "79000000000000000000000000000"},
        {1.0 / 3.0, "0.333333333333333"},
        {-0.0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto d = Decimal::FromDouble(c.value);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ToString(), c.printed);
    }
    // The largest value is about 7.9e28, so 1e29 has no representation; neither have infinity and
    // NaN.
    EXPECT_FALSE(Decimal::FromDouble(1e29).has_value());
    EXPECT_FALSE(Decimal::FromDouble(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    // The 15 digits 123456789123457 equal 28744 * 2^32 + 2249167233, with six of them behind the
    // point.
    ExpectBits(Decimal::FromDouble(123456789.123456789).value(), {2249167233u, 28744, 0, 6, false});
}

TEST(Decimal, FromInt64AndToDouble) {
    // The magnitude 2^63 does not fit a signed 64-bit integer, so negating the input first would
    // overflow. As bits it is just the top bit of the middle word.
    ExpectBits(Decimal::FromInt64(INT64_MIN), {0, 2147483648u, 0, 0, true});
    EXPECT_EQ(Decimal::FromInt64(INT64_MIN).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal::FromInt64(-5).ToString(), "-5");
    EXPECT_EQ(Decimal::FromInt64(0).ToString(), "0");
    // Compared without tolerance: the result must be the very double that the compiler makes of
    // the same literal.
    EXPECT_EQ(D("12.50").ToDouble(), 12.5);
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-0.99").ToDouble(), -0.99);
}

TEST(Decimal, AddAndSubtractExactly) {
    struct Case {
        const char* a;
        const char* b;
        const char* sum;
        const char* difference;
    };
    // The result takes the larger of the two scales, even when it is zero: 12.50 + -12.5 gives
    // 0.00. In the last row the exact sum would need far more than 96 bits, so it is rounded back
    // to one place and the tiny operand disappears.
    const Case cases[] = {
        {"0.1", "0.2", "0.3", "-0.1"},
        {"12.50", "-12.5", "0.00", "25.00"},
        {"1", "0.001", "1.001", "0.999"},
        {"-0.99", "-0.01", "-1.00", "-0.98"},
        {"1.0000000000000000000000000001", "1.0000000000000000000000000001", "2.0000000000000000000000000002",
         "0.0000000000000000000000000000"},
        {"7922816251426433759354395033.5", "0.0000000000000000000000000005", "7922816251426433759354395033.5",
         "7922816251426433759354395033.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        auto sum = Decimal::TryAdd(D(c.a), D(c.b));
        ASSERT_TRUE(sum.has_value());
        EXPECT_EQ(sum->ToString(), c.sum);
        auto difference = Decimal::TrySubtract(D(c.a), D(c.b));
        ASSERT_TRUE(difference.has_value());
        EXPECT_EQ(difference->ToString(), c.difference);
    }
}

TEST(Decimal, OverflowGivesNothingOrSaturatesWithALog) {
    const Decimal max = Decimal::MaxValue();
    // max - 0.5 needs one place more than fits: it rounds half to even at scale 0; max + 0.5 rounds up past
    // max.
    EXPECT_EQ(Decimal::TryAdd(max, D("-0.5"))->ToString(), "79228162514264337593543950334");
    // The exact result ends in 335.5. The tie goes to the even neighbour ending in 336, which is
    // 2^96 and no longer fits.
    EXPECT_FALSE(Decimal::TrySubtract(max, D("-0.5")).has_value());
    EXPECT_FALSE(Decimal::TryAdd(max, Decimal::FromInt64(1)).has_value());
    EXPECT_FALSE(Decimal::TrySubtract(Decimal::MinValue(), Decimal::FromInt64(1)).has_value());
    EXPECT_FALSE(Decimal::TryMultiply(max, 2).has_value());

    // In place before the operators run, so that each of the three saturating operations below is
    // counted as one error.
    LogCapture capture;
    EXPECT_EQ(max + Decimal::FromInt64(1), max);
    EXPECT_EQ(Decimal::MinValue() * 3, Decimal::MinValue());
    // The limit is picked by the sign of the exact product, not by the sign of the left operand.
    EXPECT_EQ(max * -2, Decimal::MinValue());
    EXPECT_EQ(capture.Errors().size(), 3u);
}

TEST(Decimal, MultiplyByInteger) {
    struct Case {
        const char* value;
        int64_t factor;
        const char* product;
    };
    // The product keeps the scale of the value, so 0.99 * 0 is 0.00. With INT64_MIN the mantissa
    // becomes 15 * 2^63 at scale 1, which needs the magnitude of the factor as an unsigned number.
    // The mantissa in the last row is 2^95; doubled it is 2^96, and dropping one digit turns
    // ...033.6 into ...034.
    const Case cases[] = {
        {"12.50", 3, "37.50"},
        {"-0.99", -2, "1.98"},
        {"0", -2, "0"},
        {"0.99", 0, "0.00"},
        {"1.5", INT64_MIN, "-13835058055282163712.0"},
        {"0.0000000000000000000000000001", 1000000000, "0.0000000000000000001000000000"},
        // The exact product needs 97 bits: the scale drops with half-even rounding.
        {"3.9614081257132168796771975168", 2, "7.922816251426433759354395034"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto p = Decimal::TryMultiply(D(c.value), c.factor);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->ToString(), c.product);
    }
}

TEST(Decimal, RoundsToTwoPlacesHalfAwayFromZero) {
    struct Case {
        const char* value;
        const char* rounded;
    };
    // 1.005 is held exactly, so it is a true tie and moves away from zero. Values with two places
    // or fewer keep their scale: 12.5 does not become 12.50. 0.994999 must be rounded in one step,
    // since going through 0.995 would give 1.00. The last mantissa is the largest possible, so
    // adding half a unit to it before dividing would overflow 96 bits.
    const Case cases[] = {
        {"1.005", "1.01"},
        {"1.004", "1.00"},
        {"-1.005", "-1.01"},
        {"2.345", "2.35"},
        {"0.125", "0.13"},
        {"1.000", "1.00"},
        {"12.5", "12.5"},
        {"-0.995", "-1.00"},
        {"0.994999", "0.99"},
        {"0.0049", "0.00"},
        {"7", "7"},
        {"0.995", "1.00"},
        {"79228162514264337593543950.335", "79228162514264337593543950.34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(D(c.value).RoundAwayFromZero(2).ToString(), c.rounded);
    }
}

TEST(Decimal, ComparesByValue) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    // Here the sign bits differ, yet both are zero and must be equal.
    EXPECT_EQ(D("-0.0"), D("0"));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("-2"), D("-1.99"));
    EXPECT_GT(D("0.0000000000000000000000000001"), D("0"));
    EXPECT_LT(D("79228162514264337593543950334"), Decimal::MaxValue());
    // The two differ only in the 28th place, far below what a double could tell apart.
    EXPECT_GT(D("7.9228162514264337593543950335"), D("7.9228162514264337593543950334"));
    EXPECT_EQ(Decimal::Compare(D("12.50"), D("12.5")), 0);
    // For negative numbers the smaller magnitude is the greater value.
    EXPECT_EQ(Decimal::Compare(D("-3"), D("-3.01")), 1);
    EXPECT_EQ(-D("2.50"), D("-2.5"));
}

TEST(Decimal, FromPartsChecksTheScale) {
    EXPECT_EQ(Decimal::FromParts(1250, 0, 0, false, 2)->ToString(), "12.50");
    EXPECT_EQ(Decimal::FromParts(1, 0, 0, true, 28)->ToString(), "-0.0000000000000000000000000001");
    // Scales run from 0 to 28; both neighbours of that range are refused instead of being clamped.
    EXPECT_FALSE(Decimal::FromParts(1, 0, 0, false, 29).has_value());
    EXPECT_FALSE(Decimal::FromParts(1, 0, 0, false, -1).has_value());
}

} // namespace
} // namespace eng
