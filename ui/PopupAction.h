#pragma once
/// The pop animation: the part scales up from nothing with a small wobble (0.4 s) and shrinks away again
/// (0.2 s). Real time.
#include "engine/base/Math.h"
#include "ui/TweenActionBase.h"

class PopupAction final : public TweenActionBase {
public:
    static constexpr float OVERSHOOT = 1.2f;

    void TweenSet(eng::Transform& transform) override;
    void PlayTween(std::function<void()> complete) override;
    void CloseTween(std::function<void()> complete) override;

private:
    eng::Vec3 _originScale{1, 1, 1};
};
