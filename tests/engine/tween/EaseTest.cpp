/*
 * Compares Easing::Evaluate with formulas worked out here in double precision. Each table row
 * pairs an ease with its value at time 0.5, and one parameterized test also checks that the curve
 * starts at 0 and ends at 1. Separate tests cover the optional shape arguments and curves that
 * leave the 0 to 1 range on the way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace eng::test {
namespace {

const double PI_D = std::acos(-1.0);

struct EaseCase {
    Ease ease;
    double atHalf;
};

double OutBounceRef(double t) {
    // Four parabolas meeting the axis at 1/2.75, 2/2.75, 2.5/2.75.
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, StartsAtZeroEndsAtOneAndMatchesTheFormulaAtHalf) {
    const EaseCase c = GetParam();
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-6);
}

// Gives InBack 0.25 * (1.35079 - 1.70158) = -0.0877 at half time, and OutBack the mirrored 1.0877.
const double S = 1.70158; // default back overshoot

INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseTable,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.5}, EaseCase{Ease::Unset, 0.75}, EaseCase{Ease::InQuad, 0.25},
        EaseCase{Ease::OutQuad, 0.75}, EaseCase{Ease::InOutQuad, 0.5}, EaseCase{Ease::InCubic, 0.125},
        EaseCase{Ease::OutCubic, 0.875}, EaseCase{Ease::InOutCubic, 0.5},
        EaseCase{Ease::InSine, 1 - std::cos(PI_D / 4)}, EaseCase{Ease::OutSine, std::sin(PI_D / 4)},
        EaseCase{Ease::InOutSine, 0.5}, EaseCase{Ease::InCirc, 1 - std::sqrt(0.75)},
        EaseCase{Ease::OutCirc, std::sqrt(0.75)}, EaseCase{Ease::InOutCirc, 0.5},
        EaseCase{Ease::InBack, 0.25 * ((S + 1) * 0.5 - S)},
        EaseCase{Ease::OutBack, 1 + 0.25 * ((S + 1) * -0.5 + S)}, EaseCase{Ease::InOutBack, 0.5},
        EaseCase{Ease::InBounce, 1 - OutBounceRef(0.5)}, EaseCase{Ease::OutBounce, OutBounceRef(0.5)},
        EaseCase{Ease::InOutBounce, 0.5},
        // Elastic, amplitude 1, period 0.3: the phase shift is a quarter period.
        EaseCase{Ease::InElastic, -std::pow(2.0, -5) * std::sin((-0.5 - 0.075) * 2 * PI_D / 0.3)},
        EaseCase{Ease::OutElastic, 1 + std::pow(2.0, -5) * std::sin((0.5 - 0.075) * 2 * PI_D / 0.3)},
        EaseCase{Ease::InOutElastic, 0.5}));

TEST(Ease, BackOvershootAndElasticShapeAreAdjustable) {
    // InBack with overshoot 3 at 0.5: t^2 ((s + 1) t - s).
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 3), 0.25 * (4 * 0.5 - 3), 1e-6);
    // OutElastic with amplitude 2 and period 0.5: shift = p / (2 pi) * asin(1 / a).
    const double s = 0.5 / (2 * PI_D) * std::asin(0.5);
    // The shift is 0.5 / (2 pi) * pi / 6 = 0.0417, which makes the sine -0.5 and the expected
    // value 1 - 2 * 0.03125 * 0.5 = 0.96875.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, 2, 0.5f),
                1 + 2 * std::pow(2.0, -5) * std::sin((0.5 - s) * 2 * PI_D / 0.5), 1e-6);
    // Amplitudes below 1 act as 1.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutElastic, 0.3f, 0.5f),
                    Easing::Evaluate(Ease::OutElastic, 0.3f, 1));
}

TEST(Ease, OvershootingCurvesLeaveTheUnitRangeInBetween) {
    // With the default overshoot this is 0.04 * (2.70158 * 0.2 - 1.70158), about -0.046.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1);
}

} // namespace
} // namespace eng::test
