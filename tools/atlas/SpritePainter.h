#pragma once
/// Paints a sprite definition's layers into a native-size image (supersampled, then resolved).
#include "tools/atlas/Canvas.h"
#include "tools/atlas/FontLibrary.h"
#include "tools/atlas/Image.h"
#include "tools/atlas/SpriteDef.h"

#include <string>

namespace tools::atlas {

class SpritePainter {
public:
    SpritePainter(FontLibrary& fonts, int supersample) : _fonts(fonts), _supersample(supersample) {}

    /// False with a message naming the sprite and layer when something cannot be drawn (e.g. a missing
    /// glyph).
    bool Paint(const SpriteDef& sprite, Image& out, std::string& error) const;

private:
    void PaintShape(const Layer& layer, Canvas& canvas) const;
    bool PaintEmoji(const Layer& layer, Canvas& canvas, std::string& error) const;
    bool PaintText(const Layer& layer, Canvas& canvas, std::string& error) const;
    void PaintShadow(const Mask& silhouette, const ShadowStyle& shadow, const Mask* clip, float opacity,
                     Canvas& canvas) const;

    FontLibrary& _fonts;
    int _supersample;
};

} // namespace tools::atlas
