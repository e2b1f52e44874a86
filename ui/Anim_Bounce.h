#pragma once
/// Keeps a screen element hopping: a rest, then a hop with stretch on the way up and squash at the landing,
/// forever, in real time; back at rest when deactivated.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class RectTransform;
}

class Anim_Bounce : public eng::Component {
public:
    // Template settings.
    float bounceHeight = 20;
    float bounceDuration = 0.4f;
    float bounceInterval = 1.2f;
    float squashAmount = 0.2f;
    float stretchAmount = 0.15f;

    void PlayBounce();
    eng::SequenceHandle Sequence() const { return bounceSequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    eng::RectTransform* rectTransform = nullptr;
    eng::Vec2 originPos;
    eng::Vec3 originScale{1, 1, 1};
    eng::SequenceHandle bounceSequence;
};
