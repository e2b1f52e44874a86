/*
 * Combines scale, tilt and fade in one sequence per direction. The scale beats are appended and
 * set the pace, while rotation and fade are inserted at fixed times beside them, so changing a
 * beat's length means checking those times too.
 */
#include "uimodule/tween/transitions/Modal.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

/// Overshoot of both back eases.
constexpr float OVERSHOOT = 1.2f;

// Scale 0 from the base's reset, tilted 5 degrees clockwise.
void Modal::ApplyStartState(eng::RectTransform& rect) {
    rect.GetTransform().SetLocalEulerAngles({0, 0, -5});
}

void Modal::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // The beats take 0.2 + 0.1 + 0.1 = 0.4 s. The tilt straightens during the first one, so the
    // view is upright before it settles.
    s.Append(T::Scale(t, 1.05f, 0.2f).SetEase(Ease::OutBack, OVERSHOOT))
        .Append(T::Scale(t, 0.98f, 0.1f).SetEase(Ease::InOutQuad))
        .Append(T::Scale(t, 1.0f, 0.1f).SetEase(Ease::InOutQuad))
        .Insert(0, T::LocalRotate(t, {0, 0, 0}, 0.2f).SetEase(Ease::OutQuad))
        .Insert(0, T::Fade(group, 1, ALPHA_DURATION).SetEase(Ease::OutQuad));
}

void Modal::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // Shrink and tilt run from 0.1 to 0.3 s, but the fade ends at 0.25 s, so the last 0.05 s plays
    // unseen.
    s.Append(T::Scale(t, 1.05f, 0.1f).SetEase(Ease::OutQuad))
        .Append(T::Scale(t, eng::Vec3{0, 0, 0}, 0.2f).SetEase(Ease::InBack, OVERSHOOT))
        .Insert(0.1f, T::LocalRotate(t, {0, 0, 5}, 0.2f).SetEase(Ease::InQuad))
        .Insert(0.1f, T::Fade(group, 0, 0.15f).SetEase(Ease::InQuad));
}

} // namespace uimodule
