#pragma once
/// The pop animation: the part scales up from nothing with a small wobble (0.4 s) and shrinks away again
/// (0.2 s). Real time.
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "ui/ITweenAction.h"

namespace eng {
class CanvasGroup;
class GameObject;
} // namespace eng

class PopupAction final : public ITweenAction {
public:
    static constexpr float OVERSHOOT = 1.2f;

    void TweenSet(eng::Transform& transform) override;
    void PlayTween(std::function<void()> complete) override;
    void CloseTween(std::function<void()> complete) override;
    void KillCurrentSequence() override;
    void CompleteCurrentSequence() override;
    bool IsPlaying() const override { return _isPlaying; }

private:
    eng::Transform* LiveTransform() const;

    eng::WeakRef<eng::GameObject> _object;
    eng::Vec3 _originScale{1, 1, 1};
    eng::WeakRef<eng::CanvasGroup> _canvasGroup;
    eng::SequenceHandle _currentSequence;
    bool _isPlaying = false;
};
