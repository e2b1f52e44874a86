#pragma once
/// Reads an object's layout sizes from its enabled layout elements.
namespace eng {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    /// At least the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    /// Whether a parent's layout group skips the object (an enabled layout element says ignore).
    static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace eng
