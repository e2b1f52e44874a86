#include "uimodule/tween/transitions/Bounce.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

// Starts from the base's reset: scale 0, alpha 0.
void Bounce::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    s.Append(T::Scale(t, 1.2f, 0.2f).SetEase(Ease::OutQuad))
        .Append(T::Scale(t, 0.9f, 0.1f).SetEase(Ease::InOutQuad))
        .Append(T::Scale(t, 1.05f, 0.1f).SetEase(Ease::InOutQuad))
        .Append(T::Scale(t, 1.0f, 0.1f).SetEase(Ease::InOutQuad))
        .Insert(0, T::Fade(group, 1, ALPHA_DURATION).SetEase(Ease::OutQuad));
}

void Bounce::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // The shrink overshoots by 1, less than the standard back ease; the fade ends before it starts.
    s.Append(T::Scale(t, 1.1f, 0.25f).SetEase(Ease::OutQuad))
        .Append(T::Scale(t, eng::Vec3{0, 0, 0}, 0.25f).SetEase(Ease::InBack, 1))
        .Insert(0.1f, T::Fade(group, 0, 0.15f).SetEase(Ease::InQuad));
}

} // namespace uimodule
