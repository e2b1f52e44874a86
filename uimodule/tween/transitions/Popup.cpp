#include "uimodule/tween/transitions/Popup.h"

#include "engine/base/Platform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

namespace uimodule {

using eng::Ease;
namespace T = eng::Tweens;

namespace {

/// How far the close falls: the parent's height, in the units of the view's local position, so the view
/// leaves its parent whatever the camera shows; the screen height when there is no parent rect.
float FallDistance(const eng::RectTransform& rect) {
    if (const eng::RectTransform* parent = rect.ParentRect())
        if (parent->Size().y > 0) return parent->Size().y;
    return float(eng::Platform::ScreenHeight());
}

} // namespace

void Popup::ApplyStartState(eng::RectTransform& rect) {
    eng::Transform& t = rect.GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0.7f * rect.Size().y, 0});
}

void Popup::AddOpenSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    s.Append(T::LocalMove(t, {0, 0, 0}, ANIMATION_DURATION * 0.5f).SetEase(Ease::OutQuad))
        .Append(T::LocalMoveY(t, 15, ANIMATION_DURATION * 0.15f).SetEase(Ease::OutQuad))
        .Append(T::LocalMoveY(t, -10, ANIMATION_DURATION * 0.15f).SetEase(Ease::InOutQuad))
        .Append(T::LocalMoveY(t, 5, ANIMATION_DURATION * 0.1f).SetEase(Ease::InOutQuad))
        .Append(T::LocalMoveY(t, 0, ANIMATION_DURATION * 0.1f).SetEase(Ease::InOutQuad))
        .Insert(0, T::Fade(group, 1, ALPHA_DURATION).SetEase(Ease::OutQuad));
}

void Popup::AddCloseSteps(const eng::SequenceHandle& s, eng::RectTransform& rect, eng::CanvasGroup& group) {
    eng::Transform& t = rect.GetTransform();
    s.Append(T::LocalMoveY(t, 20, ANIMATION_DURATION * 0.4f).SetEase(Ease::OutQuad))
        .Append(T::LocalMoveY(t, -FallDistance(rect), ANIMATION_DURATION * 0.6f).SetEase(Ease::InQuad))
        .Insert(ANIMATION_DURATION * 0.2f,
                T::Fade(group, 0, ANIMATION_DURATION * 0.6f).SetEase(Ease::InQuad));
}

} // namespace uimodule
