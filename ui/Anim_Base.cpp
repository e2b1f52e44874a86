/*
 * Wraps the one tween a subclass builds for tweenType into a looping sequence, started from
 * OnEnable or Start as executionMethod says and killed on disable. GetSequence picks the builder
 * and ConfigureTween stores the result in _sequence.
 */
#include "ui/Anim_Base.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void Anim_Base::OnEnable() {
    if (executionMethod == ExecutionMethod::OnActivation) StartAnimation();
}

void Anim_Base::Start() {
    if (executionMethod == ExecutionMethod::OnFirstFrame) StartAnimation();
}

void Anim_Base::OnDisable() {
    _sequence.Kill();
}

void Anim_Base::StartAnimation() {
    GetSequence();
}

eng::SequenceHandle Anim_Base::GetSequence() {
    eng::TweenHandle tween;
    switch (tweenType) {
    case AxisTweenType::Type_X:
        tween = MethodX();
        break;
    case AxisTweenType::Type_Y:
        tween = MethodY();
        break;
    case AxisTweenType::Type_Z:
        tween = MethodZ();
        break;
    case AxisTweenType::Type_XYZ:
        tween = MethodXYZ();
        break;
    }
    // The base builders return an empty handle, so an axis the subclass does not override plays
    // nothing.
    if (!tween.IsActive()) return {};
    return ConfigureTween(tween);
}

eng::SequenceHandle Anim_Base::ConfigureTween(eng::TweenHandle tween) {
    _sequence = eng::Tweens::Sequence();
    // Both pauses lie inside the loop and recur on every pass: startDelay 1, Duration 2 and
    // loopDelay 0.5 make a pass of 3.5 seconds.
    _sequence.AppendInterval(startDelay).Append(tween).AppendInterval(loopDelay);
    // Unset leaves the sequence linear, as sequences are by default.
    if (EaseType != eng::Ease::Unset) _sequence.SetEase(EaseType);
    _sequence.SetLoops(loopCount, loopType).SetLink(GetGameObject());
    return _sequence;
}
