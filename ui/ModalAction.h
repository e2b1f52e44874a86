#pragma once
/// The modal animation: the part slides up from a screen height below with a settling bounce and a slight
/// swing (0.62 s), and drops away again (0.35 s). Real time.
#include "engine/base/Math.h"
#include "ui/TweenActionBase.h"

class ModalAction final : public TweenActionBase {
public:
    static constexpr float START_ANGLE = -2;

    void TweenSet(eng::Transform& transform) override;
    void PlayTween(std::function<void()> complete) override;
    void CloseTween(std::function<void()> complete) override;

private:
    eng::Vec3 _originPosition;
};
