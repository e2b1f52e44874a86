/*
 * Fades the view's canvas group in and out, leaving position and scale alone while it plays. The
 * rect is therefore unused in both step methods, and each sequence holds a single tween.
 */
#include "uimodule/tween/transitions/Fade.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

void Fade::ApplyStartState(eng::RectTransform& rect) {
    // The base's reset leaves scale 0 and no step here animates the scale, so without this the
    // view would stay invisible.
    rect.GetTransform().SetLocalScale({1, 1, 1});
}

void Fade::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform&, eng::CanvasGroup& group) {
    s.Append(T::Fade(group, 1, ANIMATION_DURATION).SetEase(Ease::OutQuad));
}

void Fade::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform&, eng::CanvasGroup& group) {
    s.Append(T::Fade(group, 0, ANIMATION_DURATION).SetEase(Ease::InQuad));
}

} // namespace uimodule
