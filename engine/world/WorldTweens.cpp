/*
 * Tweens one named material float through a getter and a setter that each hold their own copy of
 * the name.
 */
#include "engine/world/WorldTweens.h"

#include "engine/tween/ComponentTween.h"
#include "engine/world/SpriteRenderer.h"

namespace eng::Tweens {

TweenHandle MaterialFloat(SpriteRenderer& renderer, std::string name, float end, float duration) {
    return OfComponent(
        renderer, end, duration, [name](SpriteRenderer& r) { return r.GetMaterialFloat(name); },
        [name](SpriteRenderer& r, float v) { r.SetMaterialFloat(name, v); });
}

} // namespace eng::Tweens
