/*
 * Builds tweens for UI widgets by handing OfComponent a target, an end value, a duration and a
 * getter and setter pair. The lambdas capture no widget; they receive it as an argument each time.
 * Values go through the widgets' public setters, so a tween step acts like an ordinary call from
 * game code. Two tweens that write the same property of one widget overwrite each other.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/ComponentTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace eng::Tweens {

// Writes both axes, so it competes with AnchorPosX or AnchorPosY running on the same rect.
TweenHandle AnchorPos(RectTransform& rect, Vec2 end, float duration) {
    return OfComponent(
        rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
}

TweenHandle AnchorPosX(RectTransform& rect, float end, float duration) {
    return OfComponent(
        rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, float x) {
            // The other axis is read afresh at each step, which lets an X and a Y tween run
            // together. With x at 50 and y moved to 20 meanwhile, it writes {50, 20}; a y
            // remembered from the start would undo the other tween.
            r.SetAnchoredPosition({x, r.AnchoredPosition().y});
        });
}

TweenHandle AnchorPosY(RectTransform& rect, float end, float duration) {
    return OfComponent(
        rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, float y) {
            r.SetAnchoredPosition({r.AnchoredPosition().x, y});
        });
}

TweenHandle SizeDelta(RectTransform& rect, Vec2 end, float duration) {
    return OfComponent(
        rect, end, duration, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); });
}

TweenHandle Fade(CanvasGroup& group, float end, float duration) {
    return OfComponent(
        group, end, duration, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

TweenHandle Fade(Graphic& graphic, float end, float duration) {
    return OfComponent(
        graphic, end, duration, [](Graphic& g) { return g.GetAlpha(); },
        [](Graphic& g, float a) { g.SetAlpha(a); });
}

// Sets the whole colour, so a Fade on the same graphic at the same time competes with it over
// alpha.
TweenHandle ColorTo(Graphic& graphic, Color end, float duration) {
    return OfComponent(
        graphic, end, duration, [](Graphic& g) { return g.GetColor(); },
        [](Graphic& g, Color c) { g.SetColor(c); });
}

TweenHandle FillAmount(Image& image, float end, float duration) {
    return OfComponent(
        image, end, duration, [](Image& i) { return i.FillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
}

// Both lambdas hold their own copy of the name, because they run after this call has returned and
// its parameter is gone.
TweenHandle MaterialFloat(Image& image, std::string name, float end, float duration) {
    return OfComponent(
        image, end, duration, [name](Image& i) { return i.GetMaterialFloat(name); },
        [name](Image& i, float v) { i.SetMaterialFloat(name, v); });
}

TweenHandle SliderValue(Slider& slider, float end, float duration) {
    return OfComponent(
        slider, end, duration, [](Slider& s) { return s.Value(); },
        [](Slider& s, float v) { s.SetValue(v); });
}

// Drives both axes at once; use the horizontal or vertical builder to leave the other axis to
// dragging or another tween.
TweenHandle NormalizedPosition(ScrollRect& scroll, Vec2 end, float duration) {
    return OfComponent(
        scroll, end, duration, [](ScrollRect& s) { return s.NormalizedPosition(); },
        [](ScrollRect& s, Vec2 v) { s.SetNormalizedPosition(v); });
}

TweenHandle HorizontalNormalizedPosition(ScrollRect& scroll, float end, float duration) {
    return OfComponent(
        scroll, end, duration, [](ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); });
}

TweenHandle VerticalNormalizedPosition(ScrollRect& scroll, float end, float duration) {
    return OfComponent(
        scroll, end, duration, [](ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); });
}

} // namespace eng::Tweens
