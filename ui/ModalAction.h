#pragma once
/// The modal animation: the part slides up from a screen height below with a settling bounce and a slight
/// swing (0.62 s), and drops away again (0.35 s). Real time.
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "ui/ITweenAction.h"

namespace eng {
class CanvasGroup;
class GameObject;
} // namespace eng

class ModalAction final : public ITweenAction {
public:
    static constexpr float START_ANGLE = -2;

    void TweenSet(eng::Transform& transform) override;
    void PlayTween(std::function<void()> complete) override;
    void CloseTween(std::function<void()> complete) override;
    void KillCurrentSequence() override;
    void CompleteCurrentSequence() override;
    bool IsPlaying() const override { return _isPlaying; }

private:
    eng::Transform* LiveTransform() const;

    eng::WeakRef<eng::GameObject> _object;
    eng::Vec3 _originPosition;
    eng::WeakRef<eng::CanvasGroup> _canvasGroup;
    eng::SequenceHandle _currentSequence;
    bool _isPlaying = false;
};
