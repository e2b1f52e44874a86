#pragma once
/// Base of the self-running decorative loops of templates: a pause, one tween along the chosen axes and a
/// pause, repeated; started on activation or on the first frame, killed on deactivation.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

enum class ExecutionMethod : int { OnActivation = 0, OnFirstFrame = 1, None = 2 };
enum class AxisTweenType : int { Type_X = 0, Type_Y = 1, Type_Z = 2, Type_XYZ = 3 };

class Anim_Base : public eng::Component {
public:
    // Template settings.
    ExecutionMethod executionMethod = ExecutionMethod::OnActivation;
    AxisTweenType tweenType = AxisTweenType::Type_X;
    /// Applies to the whole looping sequence; the inner tween keeps the default ease.
    eng::Ease EaseType = eng::Ease::Unset;
    eng::LoopType loopType = eng::LoopType::Yoyo;
    eng::Vec3 targetVector{0, 0, 0};
    float Duration = 1;
    float startDelay = 0;
    float loopDelay = 0;
    /// -1 loops forever.
    int loopCount = -1;

    /// Plays the sequence the builder of tweenType makes.
    virtual void StartAnimation();
    eng::SequenceHandle CurrentSequence() const { return _sequence; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    virtual eng::TweenHandle MethodX() { return {}; }
    virtual eng::TweenHandle MethodY() { return {}; }
    virtual eng::TweenHandle MethodZ() { return {}; }
    virtual eng::TweenHandle MethodXYZ() { return {}; }

    /// The builder's tween wrapped in the two pauses, with the ease and the loops.
    eng::SequenceHandle GetSequence();
    eng::SequenceHandle ConfigureTween(eng::TweenHandle tween);

    eng::SequenceHandle _sequence;
};
