#pragma once
/// Tween builders for world renderers, over the tween module's component tweens (each targets the renderer's
/// object).
#include <string>

#include "engine/tween/TweenHandle.h"

namespace eng {

class SpriteRenderer;

namespace Tweens {

/// A named material float of the renderer ("_FillAmount": the reveal).
TweenHandle MaterialFloat(SpriteRenderer& renderer, std::string name, float end, float duration);

} // namespace Tweens
} // namespace eng
