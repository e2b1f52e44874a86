/*
 * Turns linear progress into eased progress by picking one formula per Ease value. Evaluate widens
 * its arguments to double, replaces parameters that are zero or less with the defaults, computes
 * the curve and narrows the result to float. The short curves sit in the switch itself; the bounce
 * and elastic ones call the helpers above it. Nothing is stored between calls, so a result depends
 * on the arguments alone. Back and Elastic results can leave 0..1 on the way.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace eng {
namespace {

constexpr double PI_D = 3.14159265358979323846;

// Four arcs of one parabola that meet at height 1. N equals D squared, so the first arc reaches 1
// at t = 1 / D. The second is centred on 1.5 / D and 0.5 / D wide to each side, so its edges are
// 0.25 + 0.75 = 1; the later arcs halve that width each time.
double OutBounce(double t) {
    constexpr double N = 7.5625, D = 2.75;
    if (t < 1 / D) return N * t * t;
    if (t < 2 / D) {
        t -= 1.5 / D;
        return N * t * t + 0.75;
    }
    if (t < 2.5 / D) {
        t -= 2.25 / D;
        return N * t * t + 0.9375;
    }
    t -= 2.625 / D;
    return N * t * t + 0.984375;
}

// OutBounce turned round in both time and value, so changing that curve changes this one too.
double InBounce(double t) {
    return 1 - OutBounce(1 - t);
}

/// Phase shift so the curve starts and ends on the axis; amplitudes below 1 are raised to 1.
double ElasticShift(double& amplitude, double period) {
    // The amplitude is a reference, so the caller's own copy is raised as well. Below 1 the asin
    // further down would have no real result; at exactly 1 both branches give period / 4.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / (2 * PI_D) * std::asin(1 / amplitude);
}

double InElastic(double t, double a, double p) {
    // The ends are returned exactly because the formula still leaves up to about 2^-10 of swing at
    // the far end.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * PI_D / p));
}

double OutElastic(double t, double a, double p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double s = ElasticShift(a, p);
    return a * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * PI_D / p) + 1;
}

double InOutElastic(double t, double a, double p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double s = ElasticShift(a, p);
    // Progress becomes -1..1; the two halves meet at 0.5 when t is 0.
    t = t * 2 - 1;
    if (t < 0) return -0.5 * a * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * PI_D / p);
    return 0.5 * a * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * PI_D / p) + 1;
}

} // namespace

float Easing::Evaluate(Ease ease, float tf, float overshootOrAmplitude, float period) {
    const double t = tf;
    // One argument serves both Back and Elastic, so the default depends on which curve is chosen.
    const double s = overshootOrAmplitude > 0 ? overshootOrAmplitude : DEFAULT_OVERSHOOT;
    const double a = overshootOrAmplitude > 0 ? overshootOrAmplitude : DEFAULT_AMPLITUDE;
    const double p = period > 0 ? period : DEFAULT_PERIOD;
    const double pInOut = period > 0 ? period : DEFAULT_IN_OUT_PERIOD;
    double r = t;
    switch (ease) {
    case Ease::Linear:
    // Custom has no formula here: Tween::Eased calls its own curve function instead.
    case Ease::Custom:
        r = t;
        break;
    case Ease::InQuad:
        r = t * t;
        break;
    case Ease::Unset:
    case Ease::OutQuad:
        r = -t * (t - 2);
        break;
    case Ease::InOutQuad:
        r = t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        break;
    case Ease::InCubic:
        r = t * t * t;
        break;
    case Ease::OutCubic: {
        double u = t - 1;
        r = u * u * u + 1;
        break;
    }
    case Ease::InOutCubic: {
        if (t < 0.5) {
            r = 4 * t * t * t;
        } else {
            double u = 2 * t - 2;
            r = 0.5 * u * u * u + 1;
        }
        break;
    }
    case Ease::InSine:
        r = 1 - std::cos(t * PI_D / 2);
        break;
    case Ease::OutSine:
        r = std::sin(t * PI_D / 2);
        break;
    case Ease::InOutSine:
        r = -0.5 * (std::cos(PI_D * t) - 1);
        break;
    case Ease::InCirc:
        // The clamp keeps the root real if rounding or the caller puts t slightly outside 0..1.
        r = 1 - std::sqrt(std::max(0.0, 1 - t * t));
        break;
    case Ease::OutCirc: {
        double u = t - 1;
        r = std::sqrt(std::max(0.0, 1 - u * u));
        break;
    }
    case Ease::InOutCirc: {
        double u = t * 2;
        if (u < 1) {
            r = -0.5 * (std::sqrt(std::max(0.0, 1 - u * u)) - 1);
        } else {
            u -= 2;
            r = 0.5 * (std::sqrt(std::max(0.0, 1 - u * u)) + 1);
        }
        break;
    }
    case Ease::InBack:
        r = t * t * ((s + 1) * t - s);
        break;
    case Ease::OutBack: {
        double u = t - 1;
        r = u * u * ((s + 1) * u + s) + 1;
        break;
    }
    case Ease::InOutBack: {
        // Each half is scaled by 0.5, so the overshoot is enlarged (1.70158 becomes about 2.595)
        // to keep the dip from shrinking as much.
        double k = s * 1.525;
        double u = t * 2;
        if (u < 1) {
            r = 0.5 * (u * u * ((k + 1) * u - k));
        } else {
            u -= 2;
            r = 0.5 * (u * u * ((k + 1) * u + k) + 2);
        }
        break;
    }
    case Ease::InBounce:
        r = InBounce(t);
        break;
    case Ease::OutBounce:
        r = OutBounce(t);
        break;
    case Ease::InOutBounce:
        r = t < 0.5 ? InBounce(t * 2) * 0.5 : OutBounce(t * 2 - 1) * 0.5 + 0.5;
        break;
    case Ease::InElastic:
        r = InElastic(t, a, p);
        break;
    case Ease::OutElastic:
        r = OutElastic(t, a, p);
        break;
    case Ease::InOutElastic:
        r = InOutElastic(t, a, pInOut);
        break;
    }
    return float(r);
}

} // namespace eng
