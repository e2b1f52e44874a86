/*
 * Both directions tween size and alpha together: the scale is appended and sets the sequence's
 * length, while the fade is inserted at time 0 and may end sooner.
 */
#include "uimodule/tween/transitions/Scale.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

// Starts from the base's reset: scale 0, alpha 0.
void Scale::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    s.Append(T::Scale(t, 1.0f, ANIMATION_DURATION).SetEase(Ease::OutBack))
        .Insert(0, T::Fade(group, 1, ALPHA_DURATION).SetEase(Ease::OutQuad));
}

void Scale::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // The fade takes 0.3 * 0.3 = 0.09 s, so the view is already invisible for the remaining 0.21
    // s.
    s.Append(T::Scale(t, eng::Vec3{0, 0, 0}, ANIMATION_DURATION).SetEase(Ease::InBack))
        .Insert(0, T::Fade(group, 0, ANIMATION_DURATION * 0.3f).SetEase(Ease::InQuad));
}

} // namespace uimodule
