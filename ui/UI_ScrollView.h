#pragma once
/// A scroll list: jumps and animated scrolls to either end, and animated scrolls that bring a child of the
/// content into view, allowing for the content's layout padding.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI.h"

namespace eng {
class ScrollRect;
class LayoutGroup;
class RectTransform;
class Transform;
} // namespace eng

/// Positions are normalised: vertical 1 is the top and 0 the bottom, horizontal 0 the left and 1 the right
/// end. Durations are seconds of game time.
class UI_ScrollView : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ScrollView";

    bool Initialize() override;

    eng::RectTransform* Content();
    eng::ScrollRect* ScrollRect();
    bool Enabled();
    void SetEnabled(bool enabled);

    /// Rebuilds the content's layout now (only with a layout group).
    void RefreshLayout();
    /// Brings every canvas up to date first, then rebuilds the content's layout.
    void RefreshLayoutDelayed();

    UI_ScrollView* ScrollToTop();
    UI_ScrollView* ScrollToBottom();
    UI_ScrollView* ScrollToLeft();
    UI_ScrollView* ScrollToRight();
    UI_ScrollView* ScrollToTop(float duration, eng::Ease ease);
    UI_ScrollView* ScrollToBottom(float duration, eng::Ease ease);
    UI_ScrollView* ScrollToLeft(float duration, eng::Ease ease);
    UI_ScrollView* ScrollToRight(float duration, eng::Ease ease);
    /// Scrolls so the child's top (left) edge sits one layout padding inside the viewport, or as far as the
    /// list's end allows.
    UI_ScrollView* ScrollToChild(eng::Transform* child, float duration, eng::Ease ease);
    UI_ScrollView* ScrollToChildHorizontal(eng::Transform* child, float duration, eng::Ease ease);

    float GetVerticalNormalizedPosition(eng::Transform* child);
    float GetHorizontalNormalizedPosition(eng::Transform* child);
    void StopScroll();

protected:
    void OnDisable() override;

private:
    void Jump(int axis, float position);
    void Animate(int axis, float position, float duration, eng::Ease ease);

    eng::ScrollRect* _scrollRect = nullptr;
    eng::RectTransform* _content = nullptr;
    eng::LayoutGroup* _layoutGroup = nullptr;
    eng::TweenHandle _scrollTween;
};
