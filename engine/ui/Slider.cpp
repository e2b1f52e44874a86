/*
 * Keeps a value inside a range and shows it through the anchors of a fill rectangle. Value changes
 * meet in Set, which clamps, stores, updates the fill and then notifies; presses and drags get
 * there through SetFromPointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

void Slider::SetRange(float min, float max) {
    _min = min;
    // A maximum below the minimum collapses the range to the minimum, which keeps the bounds valid
    // for std::clamp.
    _max = max < min ? min : max;
    // Set returns early when the value still fits, but the filled share may differ: 5 in 0 to 10
    // fills half, in 0 to 20 a quarter. Hence the second update below.
    Set(_value, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    return _max == _min ? 0.0f : Clamp01(InverseLerp(_min, _max, _value));
}

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
    value = std::clamp(value, _min, _max);
    if (value == _value) return;
    _value = value;
    UpdateVisuals();
    if (notify) _onValueChanged.Raise(_value);
}

void Slider::UpdateVisuals() {
    RectTransform* fill = _fillRect.Get();
    if (!fill) return;
    float t = NormalizedValue();
    switch (_direction) {
    case Direction::LeftToRight:
        fill->SetAnchors({0, 0}, {t, 1});
        break;
    case Direction::RightToLeft:
        // The fill grows from the far edge: t = 0.25 spans 0.75 to 1.
        fill->SetAnchors({1 - t, 0}, {1, 1});
        break;
    case Direction::BottomToTop:
        fill->SetAnchors({0, 0}, {1, t});
        break;
    case Direction::TopToBottom:
        fill->SetAnchors({0, 1 - t}, {1, 1});
        break;
    }
}

bool Slider::HandlesPointerEvent(PointerEventKind kind) const {
    return _interactable && (kind == PointerEventKind::Down || kind == PointerEventKind::Drag);
}

void Slider::OnPointerDown(PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    auto* rt = GetComponent<RectTransform>();
    Vec2 local;
    if (!_interactable || !rt || !rt->ScreenToLocal(screen, local)) return;
    Rect r = rt->GetRect();
    bool horizontal = _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
    float span = horizontal ? r.w : r.h;
    if (span <= 0) return;
    float t = Clamp01(horizontal ? (local.x - r.x) / span : (local.y - r.y) / span);
    // t was measured from the rect's low edge; reversed directions count from the other end, so
    // 0.2 becomes 0.8.
    if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

} // namespace eng
