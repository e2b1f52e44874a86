/*
 * Slides, swings and fades a popup part in from below and out again. TweenSet records the rest
 * position that both animations are measured from, so it has to run before either; the base's
 * PlaySequence then runs the steps given here.
 */
#include "ui/ModalAction.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"

namespace {
float ScreenHeight() {
    return eng::UiSystem::ScreenSize().y;
}
} // namespace

void ModalAction::TweenSet(eng::Transform& transform) {
    // Read before the part is moved, and only right while the part is at rest.
    _originPosition = transform.LocalPosition();
    transform.SetLocalPosition({0, -ScreenHeight(), 0});
    transform.SetLocalEulerAngles({0, 0, START_ANGLE});
    HidePart(transform);
}

void ModalAction::PlayTween(std::function<void()> complete) {
    PlaySequence(
        std::move(complete), Fades::Yes,
        [this](const eng::SequenceHandle& sequence, eng::Transform& t, eng::CanvasGroup* group) {
            // Appended moves run end to end, 0.3 + 4 * 0.08 = 0.62 s; the swing and the fade share
            // the first 0.3 s. A rest y of 100 gives 110, 95, 102.5, then 100.
            const float y = _originPosition.y;
            sequence.Append(eng::Tweens::LocalMove(t, _originPosition, 0.3f).SetEase(eng::Ease::Linear))
                .Append(eng::Tweens::LocalMoveY(t, y + 10, 0.08f).SetEase(eng::Ease::OutQuad))
                .Append(eng::Tweens::LocalMoveY(t, y - 5, 0.08f).SetEase(eng::Ease::OutQuad))
                .Append(eng::Tweens::LocalMoveY(t, y + 2.5f, 0.08f).SetEase(eng::Ease::OutQuad))
                .Append(eng::Tweens::LocalMoveY(t, y, 0.08f).SetEase(eng::Ease::OutQuad))
                .Insert(0, eng::Tweens::LocalRotate(t, {0, 0, 1}, 0.1f).SetEase(eng::Ease::OutSine))
                .Insert(0.1f, eng::Tweens::LocalRotate(t, {0, 0, -0.5f}, 0.1f).SetEase(eng::Ease::OutSine))
                .Insert(0.2f, eng::Tweens::LocalRotate(t, {0, 0, 0}, 0.1f).SetEase(eng::Ease::OutSine))
                .Insert(0, eng::Tweens::Fade(*group, 1, 0.3f).SetEase(eng::Ease::OutQuad));
        });
}

void ModalAction::CloseTween(std::function<void()> complete) {
    // The fade ends last, at 0.2 + 0.15 = 0.35 s. The part then returns to its rest position while
    // transparent, so that the next TweenSet records that place and not the one below the screen.
    PlaySequence(
        std::move(complete), Fades::Yes,
        [this](const eng::SequenceHandle& sequence, eng::Transform& t, eng::CanvasGroup* group) {
            sequence
                .Append(eng::Tweens::LocalMoveY(t, _originPosition.y + 50, 0.15f).SetEase(eng::Ease::OutQuad))
                .Append(eng::Tweens::LocalMoveY(t, -ScreenHeight(), 0.15f).SetEase(eng::Ease::InQuad))
                .Insert(0.2f, eng::Tweens::Fade(*group, 0, 0.15f).SetEase(eng::Ease::InQuad));
        },
        [this](eng::Transform& live) { live.SetLocalPosition(_originPosition); });
}
