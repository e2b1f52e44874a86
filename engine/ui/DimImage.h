#pragma once
/// A dim over its rectangle that leaves a hole clear: a circle (an ellipse in a non-square rect) or a
/// rectangle placed and sized by another rect, usually a child's. It takes pointer hits only outside the
/// hole, so a tap in the hole reaches what lies beneath.
#include "engine/core/Object.h"
#include "engine/core/Redraw.h"
#include "engine/ui/Graphic.h"

namespace eng {

class DimImage final : public Graphic {
public:
    enum class HoleShape : uint8_t { Circle, Rect };

    HoleShape Shape() const { return _shape; }
    void SetShape(HoleShape shape) {
        _shape = shape;
        Redraw::Mark();
    }
    /// The rect giving the hole's place and size; none (or an inactive one) dims everything.
    RectTransform* Hole() const { return _hole.Get(); }
    void SetHole(RectTransform* hole) {
        _hole = hole;
        Redraw::Mark();
    }

    /// Whether the screen point lies in the hole.
    bool InHole(Vec2 screen, const OrthoCamera* camera) const;
    bool HitTest(Vec2 screen, const OrthoCamera* camera) const override;
    void Draw(UiDrawContext& ctx) override;

private:
    /// The hole's screen rectangle; false when there is none.
    bool HoleRect(const OrthoCamera* camera, Rect& out) const;

    HoleShape _shape = HoleShape::Circle;
    WeakRef<RectTransform> _hole;
};

} // namespace eng
