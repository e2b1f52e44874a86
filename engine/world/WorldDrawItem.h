#pragma once
/// What the world pass sorts and draws: a sort key (sorting groups outermost first, then the drawable) and
/// the drawable. Sprite renderers make these; camera-mode canvases can add their own to the same pass.
#include <array>
#include <cstdint>

#include "engine/render/CameraMath.h"

namespace eng {

class GameObject;
class Renderer;

/// One level of a sort key: an enclosing sorting group, or the drawable itself.
struct SortLevel {
    /// Index in SortingLayers.
    int layer = 0;
    int order = 0;
    /// In front of the camera along +z; the farther draws first.
    float distance = 0;
    uint64_t creation = 0;
    /// Non-zero for a sorting group: draws in the same group compare at the next level.
    uint64_t group = 0;
};

struct WorldSortKey {
    /// Deeper nesting keeps the outermost groups.
    static constexpr int MAX_LEVELS = 4;
    std::array<SortLevel, MAX_LEVELS> levels{};
    int count = 0;

    /// The key of a drawable on go: the enabled sorting groups above it (outermost first), then its own level
    /// from layer and order, with distances from the camera and creation orders from the objects.
    static WorldSortKey For(const GameObject& go, int layer, int order, const OrthoCamera& camera);
    /// Sorting layer, then order, then distance (far first), then creation order, level by level.
    static bool Before(const WorldSortKey& a, const WorldSortKey& b);
};

/// Anything the world pass can draw.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual void DrawWorld(Renderer& renderer, const OrthoCamera& camera) const = 0;
};

struct WorldDrawItem {
    WorldSortKey key;
    const WorldDrawable* drawable = nullptr;
};

} // namespace eng
