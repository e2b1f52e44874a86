#pragma once
/// Draws a sprite (or a plain colour) in its rectangle: simple, 9-sliced or partly filled, with an
/// enlargeable hit area and the "_FillAmount" reveal float.
#include "engine/core/Redraw.h"
#include <memory>
#include <string_view>

#include "engine/render/MaterialOwner.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng {

struct Sprite;

class Image final : public Graphic, public ILayoutElement, public MaterialOwner {
public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    /// Sprite pixels per UI unit at a sprite's 100 pixels per unit.
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

    /// Null draws the colour alone.
    const Sprite* GetSprite() const { return _sprite.get(); }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    /// A sprite the caller keeps alive (one of an atlas it holds).
    void SetSprite(const Sprite* sprite);
    Type GetType() const { return _type; }
    void SetType(Type type);
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) {
        _fillAmount = Clamp01(amount);
        Redraw::Mark();
    }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) {
        _fillMethod = method;
        Redraw::Mark();
    }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) {
        _fillOrigin = origin;
        Redraw::Mark();
    }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) {
        _fillClockwise = on;
        Redraw::Mark();
    }
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool on) {
        _fillCenter = on;
        Redraw::Mark();
    }
    /// Simple and filled images keep the sprite's aspect inside the rectangle.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) {
        _preserveAspect = on;
        Redraw::Mark();
    }
    /// Scales the hit area about the rectangle's centre (touch areas larger than the art).
    Vec2 HitAreaScale() const { return _hitAreaScale; }
    void SetHitAreaScale(Vec2 scale) { _hitAreaScale = scale; }

    /// The sprite's size in UI units (0 without a sprite).
    Vec2 NativeSize() const;
    /// Sizes the rectangle to the sprite.
    void SetNativeSize();

    bool HitTest(Vec2 screen, const OrthoCamera* camera) const override;
    void Draw(UiDrawContext& ctx) override;

    float MinSize(int axis) const override { return 0; }
    float PreferredSize(int axis) const override;

private:
    /// The rectangle to draw in, fitted to the sprite's aspect when asked.
    Rect DrawRect() const;
    void MarkLayoutDirty();

    std::shared_ptr<const Sprite> _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1;
    FillMethod _fillMethod = FillMethod::Radial360;
    FillOrigin _fillOrigin = FillOrigin::Bottom;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
    Vec2 _hitAreaScale{1, 1};
};

} // namespace eng
