#pragma once
/// The world pass of a camera: every active sprite renderer and particle emitter, the items of the registered
/// collectors (and any extra items, such as camera-mode canvases) sorted by sorting group and layer, order,
/// camera distance and creation order, then drawn.
#include <span>
#include <vector>

#include "engine/world/WorldDrawItem.h"

namespace eng {

class Camera;
class Renderer;

class WorldRenderer {
public:
    /// Adds a kind of world drawable's items (unsorted) to every pass.
    using Collector = void (*)(const OrthoCamera& camera, std::vector<WorldDrawItem>& out);
    /// Registers a collector once; adding it again does nothing.
    static void AddCollector(Collector collector);

    /// The items in draw order (first drawn first).
    static std::vector<WorldDrawItem> Collect(const OrthoCamera& camera,
                                              std::span<const WorldDrawItem> extra = {});
    static void Draw(Renderer& renderer, const OrthoCamera& camera,
                     std::span<const WorldDrawItem> extra = {});
    /// Uses the camera at the renderer's output size.
    static void Draw(Renderer& renderer, const Camera& camera, std::span<const WorldDrawItem> extra = {});
};

} // namespace eng
