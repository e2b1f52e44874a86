#pragma once
/// Placement of a UI object inside its parent's rectangle: anchors, pivot, anchored position and size delta.
/// It keeps the object's Transform local position in step, so world positions of UI objects work as for any
/// object.
#include <array>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"

namespace eng {

class Canvas;

/// Components told when their object's rectangle changes size or shape.
class IRectTransformListener {
public:
    virtual ~IRectTransformListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Normalised inside the rectangle: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 v);
    /// The pivot's offset from the anchor reference point (reads back moves made through the Transform).
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    /// The size beyond the anchors' span of the parent.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v);
    /// Lower-left and upper-right corners relative to the anchor corners.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Sets the size along an axis (0 x, 1 y), whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in local space (pivot at the origin).
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    /// Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    RectTransform* ParentRect() const;

    /// The root canvas's camera for screen conversions: null for overlay canvases (and outside any canvas).
    const OrthoCamera* ScreenCamera() const;
    /// Screen pixels of the corners' bounds, through ScreenCamera().
    Rect ScreenRect() const;
    /// The same through an explicit camera (null: overlay).
    Rect ScreenRect(const OrthoCamera* camera) const;
    Vec2 ScreenCenter() const { return ScreenRect().Center(); }
    /// The screen point on the rectangle's plane, in local coordinates; false when the ray misses the plane.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    /// Same with an explicit camera (null: overlay).
    bool ScreenToLocal(Vec2 screen, const OrthoCamera* camera, Vec2& local) const;
    /// Whether the screen point falls inside the rectangle, through ScreenCamera().
    bool ContainsScreenPoint(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    bool WantsUpdate() const override { return false; }

private:
    void SyncFromTransform() const;
    void Recalculate(bool forceChildren);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    mutable Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    Rect _rect{-50, -50, 100, 100};
    mutable Vec2 _writtenLocal;
    bool _initialized = false;
};

} // namespace eng
