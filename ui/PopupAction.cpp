/*
 * Scales a popup part up from zero with a wobble, and back down to zero. TweenSet has to come
 * first: it records the rest scale that the opening aims for and the closing restores.
 */
#include "ui/PopupAction.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

void PopupAction::TweenSet(eng::Transform& transform) {
    _originScale = transform.LocalScale();
    transform.SetLocalScale({0, 0, 0});
    HidePart(transform);
}

void PopupAction::PlayTween(std::function<void()> complete) {
    PlaySequence(
        std::move(complete), Fades::Yes,
        [this](const eng::SequenceHandle& sequence, eng::Transform& t, eng::CanvasGroup* group) {
            // The scales run end to end, 0.2 + 0.06 + 0.06 + 0.08 = 0.4 s. A rest scale of 2 gives
            // 2.1, 1.96, 2.04, then 2.
            const eng::Vec3 s = _originScale;
            sequence.Append(eng::Tweens::Scale(t, s * 1.05f, 0.2f).SetEase(eng::Ease::OutBack, OVERSHOOT))
                .Append(eng::Tweens::Scale(t, s * 0.98f, 0.06f).SetEase(eng::Ease::InSine))
                .Append(eng::Tweens::Scale(t, s * 1.02f, 0.06f).SetEase(eng::Ease::OutSine))
                .Append(eng::Tweens::Scale(t, s, 0.08f).SetEase(eng::Ease::InOutSine))
                .Insert(0, eng::Tweens::LocalRotate(t, {0, 0, 2}, 0.12f).SetEase(eng::Ease::OutQuad))
                .Insert(0.12f, eng::Tweens::LocalRotate(t, {0, 0, 0}, 0.12f).SetEase(eng::Ease::InOutSine))
                .Insert(0, eng::Tweens::Fade(*group, 1, 0.2f).SetEase(eng::Ease::OutQuad));
        });
}

void PopupAction::CloseTween(std::function<void()> complete) {
    // Closing does not fade, so it needs no canvas group and leaves the alpha alone. The rest
    // scale is put back at the end; otherwise the next TweenSet would record zero and the part
    // would never grow again.
    PlaySequence(
        std::move(complete), Fades::No,
        [](const eng::SequenceHandle& sequence, eng::Transform& t, eng::CanvasGroup*) {
            sequence.Append(
                eng::Tweens::Scale(t, eng::Vec3{0, 0, 0}, 0.2f).SetEase(eng::Ease::InBack, OVERSHOOT));
        },
        [this](eng::Transform& live) { live.SetLocalScale(_originScale); });
}
