#pragma once
/// Base of everything a canvas draws: colour, hit-target and maskable flags, and the transition colour
/// that selectables and toggles set on top of the colour.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/render/CameraMath.h"

namespace eng {

class Canvas;
class Renderer;
class RectTransform;

/// A local rectangle as the renderer wants it: an axis-aligned box in pixels turned about its centre.
struct ScreenPlacement {
    Rect dest;
    /// Degrees, counter-clockwise.
    float rotation = 0;
    /// Screen pixels per local unit.
    float pixelScale = 1;
};

/// What a graphic draws with.
struct UiDrawContext {
    Renderer& renderer;
    /// Null for overlay canvases.
    const OrthoCamera* camera = nullptr;
    /// The alpha groups' product over the graphic.
    float groupAlpha = 1;
};

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) {
        if (c == _color) return;
        _color = c;
        Redraw::Mark();
    }
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float a) {
        if (a == _color.a) return;
        _color.a = a;
        Redraw::Mark();
    }
    /// Whether pointers can hit it.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// Whether rectangle masks above clip its drawing.
    bool Maskable() const { return _maskable; }
    void SetMaskable(bool on) {
        _maskable = on;
        Redraw::Mark();
    }

    /// Transition colour (button tints, toggle checkmarks), multiplied with the colour when drawing.
    Color RendererColor() const { return _rendererColor; }
    void SetRendererColor(Color c) {
        if (c == _rendererColor) return;
        _rendererColor = c;
        Redraw::Mark();
    }
    void SetRendererAlpha(float a) {
        if (a == _rendererColor.a) return;
        _rendererColor.a = a;
        Redraw::Mark();
    }

    RectTransform* GetRectTransform() const;
    /// The nearest canvas above, or null.
    Canvas* GetCanvas() const;

    /// Whether the screen point hits the graphic's area (the rectangle; images may scale it).
    virtual bool HitTest(Vec2 screen, const OrthoCamera* camera) const;
    virtual void Draw(UiDrawContext& ctx) = 0;

    /// Where a local rectangle of this object lands on the screen.
    ScreenPlacement Place(const Rect& local, const OrthoCamera* camera) const;
    /// Colour × transition colour × group alpha.
    Color DrawColor(const UiDrawContext& ctx) const;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    Color _color = Color::White();
    Color _rendererColor = Color::White();
    bool _raycastTarget = true;
    bool _maskable = true;
};

} // namespace eng
