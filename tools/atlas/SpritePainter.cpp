/*
 * Draws a sprite's layers in order onto one enlarged canvas and resolves it into the output image
 * once all of them have succeeded. Each layer kind multiplies its native coordinates by the canvas
 * scale and builds masks or an image in canvas pixels. Shadows are painted before the content that
 * casts them, so they lie beneath it. A failing layer ends the sprite and leaves the output
 * untouched.
 */
#include "tools/atlas/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace tools::atlas {
namespace {

// The box of an image's visible (non-transparent) pixels, in image pixels.
Box VisibleBounds(const Image& image) {
    int x0 = image.Width(), y0 = image.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.At(x, y).a <= 0.004f) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // With no visible pixel x1 is still -1, and the whole image is returned instead of an inverted
    // box.
    if (x1 < x0) return {0, 0, float(image.Width()), float(image.Height())};
    // Both ends are inclusive, hence the + 1: visible columns 3 to 7 are 5 wide.
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

std::string Where(const SpriteDef& sprite, size_t layer) {
    return fmt::format("sprite '{}' layer {}", sprite.name, layer + 1);
}

} // namespace

void SpritePainter::PaintShadow(const Mask& silhouette, const ShadowStyle& shadow, const Mask* clip,
                                float opacity, Canvas& canvas) const {
    float k = float(canvas.Scale());
    Mask m = silhouette.Blurred(shadow.blur * k)
                 .Shifted(int(std::lround(shadow.offset.x * k)), int(std::lround(shadow.offset.y * k)));
    // Clipping comes after the blur and shift, so the clip stays where the layer has it and does
    // not move with the shadow.
    if (clip) m.Clip(*clip);
    canvas.Fill(m, Paint::Solid(shadow.color), {}, opacity);
}

void SpritePainter::PaintShape(const Layer& layer, Canvas& canvas) const {
    float k = float(canvas.Scale());
    int w = canvas.Width(), h = canvas.Height();
    // Everything from here on is in canvas pixels; the box is taken from the scaled shape so that
    // it matches the masks.
    Shape shape = layer.shape->Scaled(k);
    Box box = shape.Bounds();
    std::optional<Mask> clip;
    if (layer.clip) clip = Mask::OfShape(layer.clip->Scaled(k), w, h);
    const Mask* clipPtr = clip ? &*clip : nullptr;

    Mask fill = layer.fill ? Mask::OfShape(shape, w, h) : Mask();
    Mask stroke;
    if (layer.stroke) {
        // A closed outline gets its stroke just inside the edge; a path gets an outline drawn behind it.
        float sw = layer.stroke->width * k;
        stroke =
            shape.HasInterior() ? Mask::OfInnerStroke(shape, sw, w, h) : Mask::OfShape(shape.Grown(sw), w, h);
    }
    // The shadow is cast by the unclipped silhouette and then clipped itself. Clipping fill and
    // stroke first would make the cut edge cast a blurred shadow of its own.
    if (layer.shadow) PaintShadow(Mask::Union(fill, stroke), *layer.shadow, clipPtr, layer.opacity, canvas);
    if (clip) {
        fill.Clip(*clip);
        stroke.Clip(*clip);
    }
    // The grown mask of a path also covers the path itself, so it has to be painted before the
    // fill or it would hide it. An inner stroke lies on top of the fill's rim and so has to come
    // after it.
    bool strokeBehind = !shape.HasInterior();
    if (layer.stroke && strokeBehind) canvas.Fill(stroke, layer.stroke->paint, box, layer.opacity);
    if (layer.fill) canvas.Fill(fill, *layer.fill, box, layer.opacity);
    if (layer.stroke && !strokeBehind) canvas.Fill(stroke, layer.stroke->paint, box, layer.opacity);
}

bool SpritePainter::PaintEmoji(const Layer& layer, Canvas& canvas, std::string& error) const {
    auto glyph = _fonts.Emoji(layer.emoji);
    if (!glyph) {
        error = fmt::format("the emoji font has no glyph U+{:04X}", uint32_t(layer.emoji));
        return false;
    }
    float k = float(canvas.Scale());
    // The longer side decides the scale, which keeps the proportions: a 100 by 50 glyph with size
    // 20 at canvas scale 2 gets fit 0.4 and is drawn 40 by 20, centred on the anchor.
    float fit = layer.size * k / float(std::max(glyph->Width(), glyph->Height()));
    float dw = float(glyph->Width()) * fit, dh = float(glyph->Height()) * fit;
    Box dest{layer.at.x * k - dw * 0.5f, layer.at.y * k - dh * 0.5f, dw, dh};
    std::optional<Mask> clip;
    if (layer.clip) clip = Mask::OfShape(layer.clip->Scaled(k), canvas.Width(), canvas.Height());
    const Mask* clipPtr = clip ? &*clip : nullptr;
    if (layer.shadow) {
        PaintShadow(Mask::OfImage(*glyph, dest, canvas.Width(), canvas.Height()), *layer.shadow, clipPtr,
                    layer.opacity, canvas);
    }
    canvas.DrawImage(*glyph, dest, layer.opacity, clipPtr);
    return true;
}

bool SpritePainter::PaintText(const Layer& layer, Canvas& canvas, std::string& error) const {
    std::string font = _fonts.PickFont(layer.text, layer.fonts);
    if (font.empty()) {
        error = fmt::format("no listed font has every character of '{}'", layer.text);
        return false;
    }
    float k = float(canvas.Scale());
    int px = std::max(4, int(std::lround(layer.size * k)));
    TextImage body = _fonts.Text(font, layer.text, px, 0);
    if (body.ok && layer.maxWidth > 0) {
        float visible = VisibleBounds(body.image).w;
        if (visible > layer.maxWidth * k) {
            // Scales the font size by the ratio of allowed to measured width, rounding down so the
            // text does not come out wider again. For example, 40 px text that is 200 wide, with
            // maxWidth 50 at scale 2, becomes 40 * 100 / 200 = 20 px.
            px = std::max(4, int(std::floor(float(px) * layer.maxWidth * k / visible)));
            body = _fonts.Text(font, layer.text, px, 0);
        }
    }
    // Covers both the first rendering and the shrunk one, since either may have set body.
    if (!body.ok) {
        error = fmt::format("cannot render '{}'", layer.text);
        return false;
    }
    // Centre the visible glyphs (not the line box) on the anchor, on whole canvas pixels.
    Box vis = VisibleBounds(body.image);
    // If the visible part starts at 3 and is 10 wide, its centre is at 8 in the image; for an
    // anchor at 50 the image then starts at 42.
    float ox = std::round(layer.at.x * k - (vis.x + vis.w * 0.5f));
    float oy = std::round(layer.at.y * k - (vis.y + vis.h * 0.5f));
    Box dest{ox, oy, float(body.image.Width()), float(body.image.Height())};
    Box paintBox{ox + vis.x, oy + vis.y, vis.w, vis.h};
    int w = canvas.Width(), h = canvas.Height();
    Mask bodyMask = Mask::OfImage(body.image, dest, w, h);

    Mask outlineMask;
    if (layer.outline) {
        int o = std::max(1, int(std::lround(layer.outline->width * k)));
        // Uses px as it stands after shrinking, so that outline and body have the same letter
        // size.
        TextImage ring = _fonts.Text(font, layer.text, px, o);
        if (ring.ok) {
            // The ring image is placed o pixels further left and up, which relies on it having
            // that much extra margin around the body image. A different margin would push the
            // outline off the letters.
            Box ringDest{ox - float(o), oy - float(o), float(ring.image.Width()), float(ring.image.Height())};
            outlineMask = Mask::OfImage(ring.image, ringDest, w, h);
        }
    }
    if (layer.shadow) {
        PaintShadow(outlineMask.Empty() ? bodyMask : outlineMask, *layer.shadow, nullptr, layer.opacity,
                    canvas);
    }
    // The outline goes down before the body, which then covers the part of it under the letters.
    if (!outlineMask.Empty()) {
        Box ringBox{paintBox.x - 1, paintBox.y - 1, paintBox.w + 2, paintBox.h + 2};
        canvas.Fill(outlineMask, layer.outline->paint, ringBox, layer.opacity);
    }
    canvas.Fill(bodyMask, layer.fill ? *layer.fill : Paint::Solid(eng::Color::White()), paintBox,
                layer.opacity);
    return true;
}

bool SpritePainter::Paint(const SpriteDef& sprite, Image& out, std::string& error) const {
    Canvas canvas(sprite.width, sprite.height, _supersample);
    for (size_t i = 0; i < sprite.layers.size(); ++i) {
        const Layer& layer = sprite.layers[i];
        std::string why;
        bool ok = true;
        switch (layer.kind) {
        case Layer::Kind::Shape:
            PaintShape(layer, canvas);
            break;
        case Layer::Kind::Emoji:
            ok = PaintEmoji(layer, canvas, why);
            break;
        case Layer::Kind::Text:
            ok = PaintText(layer, canvas, why);
            break;
        }
        if (!ok) {
            error = fmt::format("{}: {}", Where(sprite, i), why);
            return false;
        }
    }
    out = canvas.Resolve();
    return true;
}

} // namespace tools::atlas
