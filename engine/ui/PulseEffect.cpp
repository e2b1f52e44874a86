/*
 * Drives a cosine pulse over the transform's scale and, optionally, a graphic's alpha. Enabling
 * captures the base values, each update multiplies those bases rather than the current values so
 * nothing accumulates, and disabling writes them back.
 */
#include "engine/ui/PulseEffect.h"

#include "engine/core/Redraw.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace eng {

Graphic* PulseEffect::Target() const {
    if (Graphic* g = _target.Get()) return g;
    return GetComponent<Graphic>();
}

void PulseEffect::SetTarget(Graphic* graphic) {
    bool running = _applied;
    // The old graphic must get its alpha back while _target still refers to it; enabling again
    // then captures the new graphic's alpha and restarts the pulse.
    if (running) OnDisable();
    _target = graphic;
    if (running) OnEnable();
}

float PulseEffect::Phase() const {
    // A quarter of the period gives 0.5, half gives 1, a full period 0 again.
    return 0.5f - 0.5f * std::cos(float(2 * PI * _time / _period));
}

void PulseEffect::OnEnable() {
    _time = 0;
    _baseScale = GetTransform().LocalScale();
    if (Graphic* g = Target()) _baseAlpha = g->GetAlpha();
    _applied = true;
}

void PulseEffect::OnDisable() {
    if (!_applied) return;
    _applied = false;
    GetTransform().SetLocalScale(_baseScale);
    if (Graphic* g = Target()) g->SetAlpha(_baseAlpha);
}

void PulseEffect::Update() {
    _time = std::fmod(_time + Time::UnscaledDeltaTime(), double(_period));
    // A highlight that pulses for as long as it is on: drawn at the ambient rate.
    Redraw::AmbientScope ambient;
    Apply();
}

void PulseEffect::Apply() {
    float k = Phase();
    GetTransform().SetLocalScale(_baseScale * Lerp(1, _scale, k));
    if (_alpha < 1)
        if (Graphic* g = Target()) g->SetAlpha(_baseAlpha * Lerp(1, _alpha, k));
}

} // namespace eng
