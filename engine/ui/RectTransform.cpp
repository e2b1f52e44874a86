/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a Transform
 * position. The placement setters funnel into Recalculate, which reads the parent's rectangle,
 * writes the Transform, and on a change of shape updates children, notifies listeners and queues a
 * layout rebuild. Moves made directly on the Transform are detected by comparing it with the last
 * position written here, and are folded into the anchored position. Screen queries build on the
 * same rectangle, projected through the root canvas's camera.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == _anchorMin) return;
    _anchorMin = v;
    Recalculate(false);
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == _anchorMax) return;
    _anchorMax = v;
    Recalculate(false);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    Recalculate(false);
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    Recalculate(false);
}

Vec2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    SyncFromTransform();
    // Before the first calculation an equal value must still go through, since the Transform has
    // not been placed yet.
    if (v == _anchoredPosition && _initialized) return;
    _anchoredPosition = v;
    Recalculate(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta && _initialized) return;
    _sizeDelta = v;
    Recalculate(false);
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta.Scale(_pivot);
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta.Scale(Vec2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // OffsetMin() also syncs the anchored position with the Transform, so the increment below
    // starts from a current value.
    Vec2 delta = v - OffsetMin();
    _sizeDelta -= delta;
    // Keeps the opposite corner still: with pivot 0.5, moving the left edge by 10 shrinks the size
    // by 10 and shifts the pivot by 5, leaving the right edge in place.
    _anchoredPosition += delta.Scale(Vec2{1, 1} - _pivot);
    Recalculate(false);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 delta = v - OffsetMax();
    _sizeDelta += delta;
    _anchoredPosition += delta.Scale(_pivot);
    Recalculate(false);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    float parentSize = parent ? Axis(parent->Size(), axis) : 0;
    Vec2 sd = _sizeDelta;
    // Removes the part the anchors already supply: a size of 300 in a parent 400 wide with anchors
    // 0.25 to 0.75 needs a size delta of 100.
    SetAxis(sd, axis, size - parentSize * (Axis(_anchorMax, axis) - Axis(_anchorMin, axis)));
    SetSizeDelta(sd);
}

Rect RectTransform::GetRect() const {
    // Covers reads that come before Awake, such as a child asking for its parent's rectangle.
    if (!_initialized) const_cast<RectTransform*>(this)->Recalculate(false);
    return _rect;
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.YMax(), 0}, Vec3{r.XMax(), r.YMax(), 0}, Vec3{r.XMax(), r.y, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Transform& t = GetTransform();
    for (auto& c : corners)
        c = t.TransformPoint(c);
    return corners;
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* go = GetGameObject();
    GameObject* parent = go ? go->Parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

const OrthoCamera* RectTransform::ScreenCamera() const {
    Canvas* canvas = Canvas::FindRoot(GetGameObject());
    return canvas ? canvas->ScreenCamera() : nullptr;
}

Rect RectTransform::ScreenRect() const {
    return ScreenRect(ScreenCamera());
}

Rect RectTransform::ScreenRect(const OrthoCamera* camera) const {
    auto corners = GetWorldCorners();
    std::array<Vec2, 4> screen;
    for (int i = 0; i < 4; ++i)
        screen[size_t(i)] = UiWorldToScreen(corners[size_t(i)], camera);
    return BoundsOf(screen);
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    return ScreenToLocal(screen, ScreenCamera(), local);
}

bool RectTransform::ScreenToLocal(Vec2 screen, const OrthoCamera* camera, Vec2& local) const {
    const Transform& t = GetTransform();
    Ray ray = UiScreenRay(screen, camera);
    auto hit = RayHitPlane(ray, t.Position(), t.Rotation().Rotate({0, 0, 1}), camera == nullptr);
    if (!hit) return false;
    // Going through the inverse transform undoes position, rotation and scale, so the result can
    // be compared directly with GetRect().
    local = t.InverseTransformPoint(*hit).XY();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && GetRect().Contains(local);
}

Vec2 RectTransform::WorldToScreen(Vec3 world) const {
    return UiWorldToScreen(world, ScreenCamera());
}

void RectTransform::Awake() {
    // Children are forced because the default rectangle equals the initial _rect, which would
    // otherwise count as unchanged and leave them unplaced.
    Recalculate(true);
}

void RectTransform::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnTransformParentChanged() {
    Recalculate(true);
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::SyncFromTransform() const {
    if (!_initialized || !GetGameObject()) return;
    Vec2 current = GetTransform().LocalPosition().XY();
    // _writtenLocal holds the position last written or absorbed here, so a difference can only
    // come from outside.
    if (current == _writtenLocal) return;
    // Someone moved the Transform directly (a position tween, SetPosition): the anchored position follows.
    _anchoredPosition += current - _writtenLocal;
    _writtenLocal = current;
}

// Recomputes the rectangle and position from the parent down. forceChildren reaches the direct
// children even when the shape is unchanged; deeper levels follow only where a child's own
// rectangle changes.
void RectTransform::Recalculate(bool forceChildren) {
    GameObject* go = GetGameObject();
    if (!go) return;
    Redraw::Mark();
    if (!_initialized) {
        _initialized = true;
        // The first run takes the existing position as its baseline, so it is not mistaken for a
        // move and added to the anchored position.
        _writtenLocal = GetTransform().LocalPosition().XY();
    } else {
        SyncFromTransform();
    }
    Rect parentRect;
    if (RectTransform* parent = ParentRect()) parentRect = parent->GetRect();
    Vec2 span = _anchorMax - _anchorMin;
    // A parent 400 wide, anchors 0 to 1 and a size delta of -20 give a width of 380; with pivot
    // 0.5 the rectangle starts at -190.
    Vec2 size = span.Scale(parentRect.Size()) + _sizeDelta;
    Rect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // The reference point lies between the anchors in the pivot's proportion, measured from the
    // parent's lower-left corner in the parent's local space.
    Vec2 anchorRef = parentRect.Min() + parentRect.Size().Scale(_anchorMin + span.Scale(_pivot));
    Vec2 local = anchorRef + _anchoredPosition;
    Vec3 current = GetTransform().LocalPosition();
    if (current.x != local.x || current.y != local.y)
        GetTransform().SetLocalPosition({local.x, local.y, current.z});
    _writtenLocal = local;

    // The rectangle is relative to the pivot, so a pivot change counts as a change of shape while
    // a plain move does not. A move needs no work on children, whose positions are local to this
    // object.
    bool shapeChanged = !(rect == _rect);
    _rect = rect;
    if (shapeChanged || forceChildren) {
        for (const auto& child : go->Children())
            if (auto* rt = child->GetComponent<RectTransform>()) rt->Recalculate(false);
    }
    // Runs after the children have been recalculated, so listeners that look at them find
    // rectangles matching the new shape.
    if (shapeChanged) {
        for (const auto& c : go->Components())
            if (auto* l = c->As<IRectTransformListener>(); l && !c->IsBeingDestroyed())
                l->OnRectTransformDimensionsChange();
        LayoutRebuilder::MarkLayoutForRebuild(this);
    }
}

} // namespace eng
