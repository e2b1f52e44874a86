/*
 * Moves a scroll rect to normalised positions, at once or through a tween. The public scroll calls
 * come down to Jump or Animate with an axis, 0 for horizontal and 1 for vertical. Both kill the
 * tween in _scrollTween first, so a new scroll replaces the last one started here. The child
 * scrolls first turn the child's place in the content into a normalised position. The cached
 * scroll rect, content and layout group may be null, and the methods check for that.
 */
#include "ui/UI_ScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"

bool UI_ScrollView::Initialize() {
    if (!UI::Initialize()) return false;
    _scrollRect = GetGameObject()->GetComponent<eng::ScrollRect>();
    if (_scrollRect) _content = _scrollRect->Content();
    if (_content) _layoutGroup = _content->GetGameObject()->GetComponent<eng::LayoutGroup>();
    return true;
}

eng::RectTransform* UI_ScrollView::Content() {
    Initialize();
    return _content;
}

eng::ScrollRect* UI_ScrollView::ScrollRect() {
    Initialize();
    return _scrollRect;
}

bool UI_ScrollView::Enabled() {
    Initialize();
    return _scrollRect && _scrollRect->IsEnabled();
}

void UI_ScrollView::SetEnabled(bool enabled) {
    if (_scrollRect) _scrollRect->SetEnabled(enabled);
}

void UI_ScrollView::RefreshLayout() {
    Initialize();
    if (_layoutGroup) eng::LayoutRebuilder::ForceRebuild(_content);
}

void UI_ScrollView::RefreshLayoutDelayed() {
    Initialize();
    if (!_layoutGroup) return;
    eng::Canvas::ForceUpdateCanvases();
    eng::LayoutRebuilder::ForceRebuild(_content);
}

void UI_ScrollView::Jump(int axis, float position) {
    Initialize();
    if (!_scrollRect) return;
    // A tween left running would overwrite the position set below on its next update.
    _scrollTween.Kill();
    if (axis == 0)
        _scrollRect->SetHorizontalNormalizedPosition(position);
    else
        _scrollRect->SetVerticalNormalizedPosition(position);
}

void UI_ScrollView::Animate(int axis, float position, float duration, eng::Ease ease) {
    Initialize();
    if (!_scrollRect) return;
    _scrollTween.Kill();
    _scrollTween = (axis == 0 ? eng::Tweens::HorizontalNormalizedPosition(*_scrollRect, position, duration)
                              : eng::Tweens::VerticalNormalizedPosition(*_scrollRect, position, duration))
                       .SetEase(ease);
}

UI_ScrollView* UI_ScrollView::ScrollToTop() {
    Jump(1, 1);
    return this;
}
UI_ScrollView* UI_ScrollView::ScrollToBottom() {
    Jump(1, 0);
    return this;
}
UI_ScrollView* UI_ScrollView::ScrollToLeft() {
    Jump(0, 0);
    return this;
}
UI_ScrollView* UI_ScrollView::ScrollToRight() {
    Jump(0, 1);
    return this;
}
UI_ScrollView* UI_ScrollView::ScrollToTop(float duration, eng::Ease ease) {
    Animate(1, 1, duration, ease);
    return this;
}
UI_ScrollView* UI_ScrollView::ScrollToBottom(float duration, eng::Ease ease) {
    Animate(1, 0, duration, ease);
    return this;
}
UI_ScrollView* UI_ScrollView::ScrollToLeft(float duration, eng::Ease ease) {
    Animate(0, 0, duration, ease);
    return this;
}
UI_ScrollView* UI_ScrollView::ScrollToRight(float duration, eng::Ease ease) {
    Animate(0, 1, duration, ease);
    return this;
}

UI_ScrollView* UI_ScrollView::ScrollToChild(eng::Transform* child, float duration, eng::Ease ease) {
    Initialize();
    if (!_scrollRect || !child) return this;
    Animate(1, GetVerticalNormalizedPosition(child), duration, ease);
    return this;
}

UI_ScrollView* UI_ScrollView::ScrollToChildHorizontal(eng::Transform* child, float duration, eng::Ease ease) {
    Initialize();
    if (!_scrollRect || !child) return this;
    Animate(0, GetHorizontalNormalizedPosition(child), duration, ease);
    return this;
}

// Example: content 1000 high in a viewport of 400 gives a range of 600. A child at local y -300,
// 100 high with pivot 0.5, has its top at 300 - 50 = 250; a top padding of 10 makes that 240, and
// the result is 1 - 240 / 600 = 0.6.
float UI_ScrollView::GetVerticalNormalizedPosition(eng::Transform* child) {
    Initialize();
    if (!_scrollRect || !_content || !child) return 1;
    const float range = _content->Size().y - _scrollRect->Viewport()->Size().y;
    // Content no taller than the viewport has nothing to scroll; returning here also keeps the
    // division below from a zero or negative range.
    if (range <= 0) return 1;
    eng::Vec3 local = _content->GetTransform().InverseTransformPoint(child->Position());
    auto* rect = child->GetGameObject()->GetComponent<eng::RectTransform>();
    const float height = rect ? rect->Size().y : 0;
    const float pivotY = rect ? rect->Pivot().y : 0.5f;
    // Local y falls downwards, so it is negated to give a depth below the content's origin, which
    // is taken to lie on the top edge. The part of the child above its pivot is then subtracted.
    float top = -local.y - height * (1 - pivotY);
    if (_layoutGroup) top -= float(_layoutGroup->Padding().top);
    return std::clamp(1 - top / range, 0.0f, 1.0f);
}

// Mirrors the vertical case without the flip, since x already grows towards 1. With a range of
// 600, a child at x 200, 100 wide with pivot 0.5, starts at 150 and gives 0.25.
float UI_ScrollView::GetHorizontalNormalizedPosition(eng::Transform* child) {
    Initialize();
    if (!_scrollRect || !_content || !child) return 0;
    const float range = _content->Size().x - _scrollRect->Viewport()->Size().x;
    if (range <= 0) return 0;
    eng::Vec3 local = _content->GetTransform().InverseTransformPoint(child->Position());
    auto* rect = child->GetGameObject()->GetComponent<eng::RectTransform>();
    const float width = rect ? rect->Size().x : 0;
    const float pivotX = rect ? rect->Pivot().x : 0.5f;
    float left = local.x - width * pivotX;
    if (_layoutGroup) left -= float(_layoutGroup->Padding().left);
    return std::clamp(left / range, 0.0f, 1.0f);
}

void UI_ScrollView::StopScroll() {
    _scrollTween.Kill();
}

// Keeps a running scroll from moving the content on while the view is disabled.
void UI_ScrollView::OnDisable() {
    _scrollTween.Kill();
}
