#pragma once
/// The world pass of a camera: every active sprite renderer and particle emitter (and any extra items, such
/// as camera-mode canvases) sorted by sorting group and layer, order, camera distance and creation order,
/// then drawn.
#include <span>
#include <vector>

#include "engine/world/WorldDrawItem.h"

namespace eng {

class Camera;
class Renderer;

class WorldRenderer {
public:
    /// The items in draw order (first drawn first).
    static std::vector<WorldDrawItem> Collect(const OrthoCamera& camera,
                                              std::span<const WorldDrawItem> extra = {});
    static void Draw(Renderer& renderer, const OrthoCamera& camera,
                     std::span<const WorldDrawItem> extra = {});
    /// Uses the camera at the renderer's output size.
    static void Draw(Renderer& renderer, const Camera& camera, std::span<const WorldDrawItem> extra = {});
};

} // namespace eng
