/*
 * Gathers the world's draw items for one camera, sorts them by key and draws them in that order.
 * Each pass collects anew, so nothing is kept between frames except the list of registered
 * collectors.
 */
#include "engine/world/WorldRenderer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"

namespace eng {
namespace {
// A local static is built on first use, so a collector can be registered while other globals are
// still being constructed.
std::vector<WorldRenderer::Collector>& Collectors() {
    static std::vector<WorldRenderer::Collector> list;
    return list;
}
} // namespace

void WorldRenderer::AddCollector(Collector collector) {
    auto& list = Collectors();
    if (collector && std::find(list.begin(), list.end(), collector) == list.end()) list.push_back(collector);
}

std::vector<WorldDrawItem> WorldRenderer::Collect(const OrthoCamera& camera,
                                                  std::span<const WorldDrawItem> extra) {
    std::vector<WorldDrawItem> items;
    SpriteRenderer::CollectDraws(camera, items);
    for (Collector collect : Collectors())
        collect(camera, items);
    ParticleSystem::CollectDraws(camera, items);
    items.insert(items.end(), extra.begin(), extra.end());
    // A stable sort keeps equal keys in gathering order: sprites, collectors' items, particles,
    // then extras.
    std::stable_sort(items.begin(), items.end(), [](const WorldDrawItem& a, const WorldDrawItem& b) {
        return WorldSortKey::Before(a.key, b.key);
    });
    return items;
}

void WorldRenderer::Draw(Renderer& renderer, const OrthoCamera& camera,
                         std::span<const WorldDrawItem> extra) {
    for (const auto& item : Collect(camera, extra))
        if (item.drawable) item.drawable->DrawWorld(renderer, camera);
}

void WorldRenderer::Draw(Renderer& renderer, const Camera& camera, std::span<const WorldDrawItem> extra) {
    // Works on a copy, so the camera keeps its own viewport size.
    OrthoCamera ortho = camera.Ortho();
    ortho.viewportSize = renderer.OutputSize();
    Draw(renderer, ortho, extra);
}

} // namespace eng
