/*
 * Each half of the transition is one tween sequence: the appended turn sets its length, and the
 * scale and fade are inserted at time 0 so that they run alongside it.
 */
#include "uimodule/tween/transitions/Rotation.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

// Scale 0 from the base's reset, half a turn back.
void Rotation::ApplyStartState(eng::RectTransform& rect) {
    rect.GetTransform().SetLocalEulerAngles({0, 0, -180});
}

void Rotation::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // The rest pose is the identity rotation; OutBack carries both the turn and the growth
    // slightly past it before they settle.
    s.Append(T::LocalRotateQuaternion(t, eng::Quat{}, ANIMATION_DURATION).SetEase(Ease::OutBack))
        .Insert(0, T::Scale(t, 1.0f, ANIMATION_DURATION).SetEase(Ease::OutBack))
        .Insert(0, T::Fade(group, 1, ALPHA_DURATION).SetEase(Ease::OutQuad));
}

void Rotation::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform& rect,
                             eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // The fade ends at 0.35 s of the 0.5 s, so the last 0.15 s of the turn happens unseen.
    s.Append(T::LocalRotate(t, {0, 0, 180}, ANIMATION_DURATION).SetEase(Ease::InBack))
        .Insert(0, T::Scale(t, eng::Vec3{0, 0, 0}, ANIMATION_DURATION).SetEase(Ease::InBack))
        .Insert(0, T::Fade(group, 0, 0.35f).SetEase(Ease::InQuad));
}

} // namespace uimodule
