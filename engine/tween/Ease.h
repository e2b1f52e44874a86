#pragma once
/// Easing curves that map a tween's linear progress (0..1) to the progress applied to its value.
#include <functional>

namespace eng {

enum class Ease : unsigned char {
    Unset, // the default: OutQuad for tweens, Linear for sequences
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    Custom, // a curve function given with SetEase(function)
};

/// A custom curve: linear progress in, eased progress out (0 and 1 should map to 0 and 1).
using EaseCurve = std::function<float(float)>;

class Easing {
public:
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;
    static constexpr float DEFAULT_AMPLITUDE = 1.0f;
    /// Standard elastic periods: 0.3 for the in and out curves, 0.45 for in-out.
    static constexpr float DEFAULT_PERIOD = 0.3f;
    static constexpr float DEFAULT_IN_OUT_PERIOD = 0.45f;
    /// What Ease::Unset means for a tween.
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;

    /// Eased progress at t (0..1). overshootOrAmplitude: Back overshoot or Elastic amplitude (values <= 0
    /// mean the default); period: Elastic period (<= 0 means the default). Unset evaluates as OutQuad, Custom
    /// as Linear.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude = 0, float period = 0);
};

} // namespace eng
