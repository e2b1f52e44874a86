/*
 * Animates the x and y scales separately to squash and stretch the view, with a fade laid over the
 * beats. Append starts a beat after the previous one, and Join runs the second axis together with
 * the first. Both directions meet at _changeScale: the open starts there and the close ends there.
 */
#include "uimodule/tween/transitions/Elastic.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

void Elastic::ApplyStartState(eng::RectTransform& rect) {
    // Replaces the base's zero scale, so the first beat grows from a tenth of the size.
    rect.GetTransform().SetLocalScale(_changeScale);
}

// Stretch, squash, settle: 0.25, 0.25 and 0.2 of the duration, 0.49 s in all.
void Elastic::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // 0.7 * 0.25 = 0.175 s, so the two beats end at 0.35 s and the 0.14 s settle at 0.49 s.
    const float beat = ANIMATION_DURATION * 0.25f;
    s.Append(T::ScaleX(t, 1.5f, beat).SetEase(Ease::OutQuad))
        .Join(T::ScaleY(t, 0.7f, beat).SetEase(Ease::OutQuad))
        .Append(T::ScaleX(t, 0.7f, beat).SetEase(Ease::OutQuad))
        .Join(T::ScaleY(t, 1.3f, beat).SetEase(Ease::OutQuad))
        .Append(T::Scale(t, 1.0f, ANIMATION_DURATION * 0.2f).SetEase(Ease::OutElastic, 0.5f, 0.3f))
        .Insert(0, T::Fade(group, 1, ALPHA_DURATION).SetEase(Ease::OutQuad));
}

// Swell, flatten, shrink back to the start scale: 0.2, 0.2 and 0.3 of the duration, 0.49 s in all.
void Elastic::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    // 0.14 s. The fade is inserted at 0.7 * 0.4 = 0.28 s, just when the shrink starts, and both
    // last 0.21 s, so the view vanishes as it reaches its smallest size.
    const float beat = ANIMATION_DURATION * 0.2f;
    s.Append(T::Scale(t, 1.1f, beat).SetEase(Ease::OutQuad))
        .Append(T::ScaleY(t, 0.5f, beat).SetEase(Ease::InQuad))
        .Join(T::ScaleX(t, 1.5f, beat).SetEase(Ease::InQuad))
        .Append(T::Scale(t, _changeScale, ANIMATION_DURATION * 0.3f).SetEase(Ease::InBack))
        .Insert(ANIMATION_DURATION * 0.4f,
                T::Fade(group, 0, ANIMATION_DURATION * 0.3f).SetEase(Ease::InQuad));
}

} // namespace uimodule
