/*
 * Moves a content rectangle's anchored position in response to drags, coasting and edge
 * correction. Bounds of view and content are measured in the viewport's local space and cached, so
 * they have to be refreshed before an offset or normalised position is computed from them. A drag
 * places the content relative to where it began, while LateUpdate springs, coasts or clamps it
 * when no drag is active. LateUpdate also samples the drag's velocity for use after release and
 * raises the change event.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace eng {
namespace {

/// Critically damped spring towards target (velocity carried between calls).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the elasticity is set to zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for large time steps.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target: the result then snaps onto it and the velocity drops
    // to zero, so the spring does not oscillate.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        velocity = dt > 0 ? (output - originalTarget) / dt : 0;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = Viewport();
    RectTransform* content = Content();
    if (!view) return;
    Rect vr = view->GetRect();
    _viewBounds = {vr.Min(), vr.Max()};
    if (!content) {
        _contentBounds = {};
        return;
    }
    // Going through world space accounts for any scale, rotation or intermediate parents between
    // content and viewport.
    auto corners = content->GetWorldCorners();
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (const Vec3& c : corners) {
        Vec2 p = view->GetTransform().InverseTransformPoint(c).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vec2 size = hi - lo;
    Vec2 center = (lo + hi) * 0.5f;
    Vec2 viewSize = _viewBounds.Size();
    Vec2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Axis(viewSize, axis) - Axis(size, axis);
        if (excess > 0) {
            // With a view 300 high, content 100 high and pivot y 1, the centre moves down by 100,
            // so the enlarged bounds keep the content's top edge.
            SetAxis(center, axis, Axis(center, axis) - excess * (Axis(pivot, axis) - 0.5f));
            SetAxis(size, axis, Axis(viewSize, axis));
        }
    }
    _contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that brings the content back over the view once delta is applied, zero
// where no gap opens. With the left edges aligned, a delta of 40 to the right gives -40. Axes that
// do not scroll are left at zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Vec2 min = _contentBounds.min, max = _contentBounds.max;
    bool enabled[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        float lo = Axis(min, axis) + Axis(delta, axis);
        float hi = Axis(max, axis) + Axis(delta, axis);
        float maxOffset = Axis(_viewBounds.max, axis) - hi;
        float minOffset = Axis(_viewBounds.min, axis) - lo;
        // UpdateBounds makes the content at least view-sized, so gaps do not open on both sides at
        // once and one branch suffices.
        if (minOffset < -0.001f)
            SetAxis(offset, axis, minOffset);
        else if (maxOffset > 0.001f)
            SetAxis(offset, axis, maxOffset);
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Grows ever more slowly and stays below the view size: a pull of 100 in a view of 200 gives
    // about 43.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = Content();
    if (!content) return;
    Vec2 current = content->AnchoredPosition();
    // A locked axis keeps its current coordinate, whatever the drag or inertia asked for.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::EnsureLayoutHasRebuilt() const {
    // Pending layout could still change the content's size, so it is settled first; during a
    // rebuild the check prevents starting another from inside it.
    if (!LayoutRebuilder::IsRebuilding() && LayoutRebuilder::HasDirty()) Canvas::ForceUpdateCanvases();
}

float ScrollRect::HorizontalNormalizedPosition() const {
    UpdateBounds();
    float contentSize = _contentBounds.Size().x, viewSize = _viewBounds.Size().x;
    // Nothing is hidden here, so the division below would be by zero or nearly so; the answer
    // falls to one end instead.
    if (contentSize <= viewSize || Approximately(contentSize, viewSize))
        return _viewBounds.min.x > _contentBounds.min.x ? 1.0f : 0.0f;
    // A view of 300 over content of 500 hides 200; with 50 of that before the view's lower edge,
    // the position is 0.25.
    return (_viewBounds.min.x - _contentBounds.min.x) / (contentSize - viewSize);
}

float ScrollRect::VerticalNormalizedPosition() const {
    UpdateBounds();
    float contentSize = _contentBounds.Size().y, viewSize = _viewBounds.Size().y;
    if (contentSize <= viewSize || Approximately(contentSize, viewSize))
        return _viewBounds.min.y > _contentBounds.min.y ? 1.0f : 0.0f;
    return (_viewBounds.min.y - _contentBounds.min.y) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = Content();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float hidden = Axis(_contentBounds.Size(), axis) - Axis(_viewBounds.Size(), axis);
    // The inverse of the getters: value 0.25 with 200 hidden puts the content's lower edge 50
    // before the view's.
    float targetMin = Axis(_viewBounds.min, axis) - value * hidden;
    float delta = targetMin - Axis(_contentBounds.min, axis);
    if (std::fabs(delta) <= 0.01f) return;
    Vec2 position = content->AnchoredPosition();
    SetAxis(position, axis, Axis(position, axis) + delta);
    content->SetAnchoredPosition(position);
    // Otherwise leftover coasting would carry the content away from the position just set.
    SetAxis(_velocity, axis, 0);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != 0) return;
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    if (data.button != 0 || !content || !view) return;
    UpdateBounds();
    // Without a point on the viewport's plane there is no origin to measure from, so the drag does
    // not start.
    if (!view->ScreenToLocal(data.position, _pointerStartLocal)) return;
    _contentStartPosition = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    if (!_dragging || data.button != 0 || !content || !view) return;
    Vec2 local;
    if (!view->ScreenToLocal(data.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so edge resistance
    // applied to earlier events does not build up.
    Vec2 position = _contentStartPosition + (local - _pointerStartLocal);
    Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    // Puts the content at the edge first; elastic movement then lets part of the overshoot back
    // in. Pulling 100 past the edge of a 200 wide view leaves it about 43 past.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    _dragging = false;
}

void ScrollRect::OnEnable() {
    // Forgets the last sampled position, so the first frame after enabling neither derives a
    // velocity nor raises the change event from a stale one.
    _hasPrev = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    // A zero delta measures how far the content is out of bounds where it stands now.
    Vec2 offset = CalculateOffset({});
    if (!_dragging && dt > 0 && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 anchored = content->AnchoredPosition();
        Vec2 position = anchored;
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes precedence over inertia on an axis that is out of bounds, and
            // starts from that axis's current velocity.
            if (_movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float speed = Axis(_velocity, axis);
                float target = Axis(anchored, axis) + Axis(offset, axis);
                SetAxis(position, axis, SmoothDamp(Axis(anchored, axis), target, speed, _elasticity, dt));
                // Cuts off the slow tail, so the velocity reaches exactly zero and this block can
                // stop running.
                if (std::fabs(speed) < 1) speed = 0;
                SetAxis(_velocity, axis, speed);
            } else if (_inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second.
                float v = Axis(_velocity, axis) * std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(_velocity, axis, v);
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                SetAxis(_velocity, axis, 0);
            }
        }
        // Corrects the proposed position before it is applied, so clamped content does not show a
        // gap for a frame.
        if (_movementType == MovementType::Clamped) position += CalculateOffset(position - anchored);
        SetContentAnchoredPosition(position);
    }
    Vec2 now = content->AnchoredPosition();
    if (_dragging && _inertia && dt > 0 && _hasPrev) {
        Vec2 newVelocity = (now - _prevPosition) / dt;
        // Blending smooths uneven pointer input: a frame of 0.02 seconds takes in a fifth of the
        // new velocity, and frames of 0.1 seconds or longer take all of it.
        _velocity = Vec2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    // Compares with the position at the previous LateUpdate, so several drag events in one frame
    // raise a single notification.
    if (_hasPrev && now != _prevPosition) _onValueChanged.Raise(NormalizedPosition());
    _prevPosition = now;
    _hasPrev = true;
}

} // namespace eng
