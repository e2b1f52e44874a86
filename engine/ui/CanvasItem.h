#pragma once
/// Flattens a canvas's subtree into what it draws, in draw order, with the alpha, hit and clip state each
/// graphic inherits; drawing and pointer hits share it.
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/CameraMath.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;

struct CanvasItem {
    Graphic* graphic = nullptr;
    /// Product of the alpha groups above.
    float alpha = 1;
    /// Under alpha groups that all block hits, on a canvas with an enabled raycaster.
    bool hittable = true;
    /// The rectangle masks above, intersected (screen pixels).
    bool clipped = false;
    Rect clip;
};

/// Graphics of a canvas that draws on its own (a root or an overriding nested canvas): enabled graphics on
/// active objects, skipping nested canvases that draw on their own and disabled nested canvases.
void CollectCanvasItems(Canvas& canvas, const OrthoCamera* camera, std::vector<CanvasItem>& out);

/// The same for hit testing, kept until the hierarchy changes, so pointer events do not walk the UI tree
/// again. Clip rectangles in it are not kept current (masks can move); MaskClip gives them.
const std::vector<CanvasItem>& CachedCanvasItems(Canvas& canvas);
/// The enabled rectangle masks on the object and above it, intersected, in screen pixels through the camera;
/// false when there are none.
bool MaskClip(const GameObject* go, const OrthoCamera* camera, Rect& clip);

} // namespace eng
