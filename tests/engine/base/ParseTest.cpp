/*
 * Checks number parsing and rounding. The parsers take a whole text, with optional white space
 * around it, and return an empty optional for anything that is not a plain decimal number in
 * range. The rounding tests cover ties, which go to the even neighbour, and a float comparison
 * whose tolerance grows with the values.
 */
#include "engine/base/Parse.h"
#include "engine/base/Math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace eng {
namespace {

TEST(Parse, Integers) {
    // Both expected values are 64-bit so that one row serves both parsers; an empty optional means
    // that the text must be rejected.
    struct Case {
        const char* text;
        std::optional<int64_t> as32;
        std::optional<int64_t> as64;
    };
    const std::optional<int64_t> none;
    // The rows around the limits differ by one: 2147483647 fits both types, 2147483648 fits just
    // 64 bits, and 9223372036854775808 fits neither. Space is allowed around a number but not
    // after its sign or between digits.
    const Case cases[] = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"-42", -42, -42},
        {"+42", 42, 42},
        {"  7\t\n", 7, 7},
        {"007", 7, 7},
        {"-0", 0, 0},
        {"2147483647", INT32_MAX, INT32_MAX},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", none, 2147483648},
        {"-2147483649", none, -2147483649},
        {"9223372036854775807", none, INT64_MAX},
        {"-9223372036854775808", none, INT64_MIN},
        {"9223372036854775808", none, none},
        {"99999999999999999999999", none, none},
        {"", none, none},
        {" ", none, none},
        {"+", none, none},
        {"-", none, none},
        {"+-1", none, none},
        {"- 1", none, none},
        {"1 2", none, none},
        {"12a", none, none},
        {"0x10", none, none},
        {"1.0", none, none},
        {"1e3", none, none},
        {"1,000", none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto a = ParseInt32(c.text);
        // The presence check is fatal because reading an empty optional below would be undefined.
        ASSERT_EQ(a.has_value(), c.as32.has_value());
        if (a) {
            EXPECT_EQ(*a, *c.as32);
        }
        auto b = ParseInt64(c.text);
        ASSERT_EQ(b.has_value(), c.as64.has_value());
        if (b) {
            EXPECT_EQ(*b, *c.as64);
        }
    }
}

TEST(Parse, Reals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Digits may be missing on one side of the point but not on both, and an exponent needs at
    // least one digit. Overflow, as in 1e999, is a rejection and not infinity. The same rows run
    // through ParseFloat, so each accepted value must also fit a float.
    const Case cases[] = {
        {"0", 0.0},
        {"1.5", 1.5},
        {"-1.5", -1.5},
        {"+2.25", 2.25},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5e+1", 25.0},
        {" 3.75 ", 3.75},
        {"0.1", 0.1},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5f", std::nullopt},
        {"1.2.3", std::nullopt},
        {"+-1", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = ParseDouble(c.text);
        ASSERT_EQ(d.has_value(), c.value.has_value());
        if (d) {
            EXPECT_EQ(*d, *c.value);
        }
        auto f = ParseFloat(c.text);
        ASSERT_EQ(f.has_value(), c.value.has_value());
        if (f) {
            EXPECT_EQ(*f, float(*c.value));
        }
    }
    // The largest float is about 3.4e38, so 1e39 is rejected here but is an ordinary double.
    EXPECT_FALSE(ParseFloat("1e39").has_value()) << "beyond float range";
    EXPECT_EQ(ParseDouble("1e39").value(), 1e39);
    // -0.0 compares equal to 0.0, so the sign has to be checked by itself.
    EXPECT_TRUE(std::signbit(ParseDouble("-0").value()));
    // Parsed directly as float, not rounded twice through double.
    EXPECT_EQ(ParseFloat("1.00000005960464477539062500001").value(), 1.00000012f);
}

TEST(Rounding, HalfToEven) {
    struct Case {
        double value;
        double rounded;
    };
    // 0.49999999999999994 is the largest double below 0.5, where adding 0.5 and taking the floor
    // would give 1. 4503599627370497 is 2^52 + 1, already whole, and adding 0.5 to it would not be
    // exact.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, -0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497.0},
        {1e300, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
    }
    // NaN is unequal to itself, so it cannot be a row in the table.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
}

TEST(Rounding, ApproximateFloatEquality) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    // A difference of 0.5 is accepted at a million, while 0.001 is too much at 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-3f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
}

} // namespace
} // namespace eng
