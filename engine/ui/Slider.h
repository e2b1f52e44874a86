#pragma once
/// A value in a range shown by a fill rectangle whose anchors span the filled part. A progress bar unless
/// made interactable: then a press or drag on it sets the value from the pointer's place along it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class RectTransform;

class Slider final : public Component,
                     public IPointerDownHandler,
                     public IDragHandler,
                     public IPointerEventFilter {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    float Value() const { return _value; }
    /// Clamped to the range; raises OnValueChanged when it changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(_min, _max, t)); }
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    Event<float>& OnValueChanged() { return _onValueChanged; }
    void RemoveAllListeners() { _onValueChanged.Clear(); }
    /// Off (the default): pointers pass it by, as for a progress bar.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    bool HandlesPointerEvent(PointerEventKind kind) const override;

protected:
    void OnEnable() override { UpdateVisuals(); }
    bool WantsUpdate() const override { return false; }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float _min = 0;
    float _max = 1;
    float _value = 0;
    Direction _direction = Direction::LeftToRight;
    bool _interactable = false;
    WeakRef<RectTransform> _fillRect;
    Event<float> _onValueChanged;
};

} // namespace eng
