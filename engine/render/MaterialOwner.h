#pragma once
/// What an image or a sprite renderer keeps of its material: the named floats, whose change redraws the
/// frame, and the reveal look its quads draw with.
#include <string_view>

#include "engine/core/Redraw.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace eng {

class MaterialOwner {
public:
    /// Named material floats ("_FillAmount": 0 unrevealed look, 1 normal); unknown names are logged.
    void SetMaterialFloat(std::string_view name, float value) {
        _material.SetFloat(name, value);
        Redraw::Mark();
    }
    float GetMaterialFloat(std::string_view name) const { return _material.GetFloat(name); }
    const Material& GetMaterial() const { return _material; }
    Material& GetMaterial() { return _material; }

protected:
    /// The quad draws with this material's reveal look.
    void ApplyReveal(QuadDraw& quad) const {
        quad.reveal = _material.FillAmount();
        quad.revealDirection = _material.Direction();
    }

private:
    Material _material;
};

} // namespace eng
