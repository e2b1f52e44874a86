/*
 * Builds a slide from two positions the subclass supplies. Before opening, the view is put at
 * EnterFrom; the open moves it to the local origin, and the close moves it from where it stands to
 * LeaveTo. The fade is inserted at 0, so it runs alongside the move instead of after it.
 */
#include "uimodule/tween/SlideTransition.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

void SlideTransition::ApplyStartState(eng::RectTransform& rect) {
    eng::Transform& t = rect.GetTransform();
    // The base's reset leaves scale 0, at which the slide could not be seen.
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition(EnterFrom(rect));
}

void SlideTransition::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform& rect,
                                   eng::CanvasGroup& group) {
    s.Append(T::LocalMove(rect.GetTransform(), {0, 0, 0}, ANIMATION_DURATION).SetEase(Ease::OutQuad))
        .Insert(0, T::Fade(group, 1, OpenFadeDuration()).SetEase(Ease::OutQuad));
}

void SlideTransition::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform& rect,
                                    eng::CanvasGroup& group) {
    s.Append(T::LocalMove(rect.GetTransform(), LeaveTo(rect), ANIMATION_DURATION).SetEase(Ease::InQuad))
        .Insert(0, T::Fade(group, 0, CLOSE_FADE_DURATION).SetEase(Ease::InQuad));
}

} // namespace uimodule
