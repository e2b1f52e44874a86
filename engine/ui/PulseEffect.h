#pragma once
/// A looping highlight on a UI element while the component is enabled: the element's scale swells to scale
/// and back, and a graphic's alpha (the element's own unless set) dips to alpha and back, once per period
/// of unscaled time. Disabling it puts both back.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class Graphic;

class PulseEffect final : public Component {
public:
    /// Seconds of one pulse.
    float Period() const { return _period; }
    void SetPeriod(float seconds) { _period = seconds > 0.01f ? seconds : 0.01f; }
    /// The scale factor at the pulse's peak (1: no swelling).
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }
    /// The alpha factor at the pulse's peak (1: no fading).
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
    Graphic* Target() const;
    void SetTarget(Graphic* graphic);

    /// 0 at rest, 1 at the peak.
    float Phase() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();

    float _period = 1;
    float _scale = 1.08f;
    float _alpha = 1;
    WeakRef<Graphic> _target;
    double _time = 0;
    Vec3 _baseScale{1, 1, 1};
    float _baseAlpha = 1;
    bool _applied = false;
};

} // namespace eng
