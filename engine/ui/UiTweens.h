#pragma once
/// Tween builders for UI targets, over the tween module's getter/setter tweens. Each targets (and is guarded
/// by) the widget's game object, so KillByTarget(gameObject) reaches them.
#include <string>

#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;

namespace Tweens {

TweenHandle AnchorPos(RectTransform& rect, Vec2 end, float duration);
TweenHandle AnchorPosX(RectTransform& rect, float end, float duration);
TweenHandle AnchorPosY(RectTransform& rect, float end, float duration);
TweenHandle SizeDelta(RectTransform& rect, Vec2 end, float duration);
/// The group's alpha.
TweenHandle Fade(CanvasGroup& group, float end, float duration);
/// The graphic's colour alpha.
TweenHandle Fade(Graphic& graphic, float end, float duration);
TweenHandle ColorTo(Graphic& graphic, Color end, float duration);
TweenHandle FillAmount(Image& image, float end, float duration);
/// A named material float of the image ("_FillAmount").
TweenHandle MaterialFloat(Image& image, std::string name, float end, float duration);
TweenHandle SliderValue(Slider& slider, float end, float duration);
TweenHandle NormalizedPosition(ScrollRect& scroll, Vec2 end, float duration);
TweenHandle HorizontalNormalizedPosition(ScrollRect& scroll, float end, float duration);
TweenHandle VerticalNormalizedPosition(ScrollRect& scroll, float end, float duration);

} // namespace Tweens
} // namespace eng
