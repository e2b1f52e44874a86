/*
 * Provides a Renderer whose output is a surface in memory, for drawing and reading back frames
 * without a window. The surface is created first and freed last, since the SDL renderer draws into
 * it as long as it exists.
 */
#include "engine/render/Renderer.h"
#include "engine/base/Log.h"

#include <SDL.h>

namespace eng {
namespace {

/// Draws into a surface in memory with SDL's software renderer: no video subsystem, no display.
class SoftwareRenderer final : public Renderer {
public:
    SoftwareRenderer(SDL_Surface* surface, SDL_Renderer* sdl) : Renderer(sdl), _surface(surface) {}
    ~SoftwareRenderer() override {
        // Has to precede freeing the surface; the base destructor would run too late.
        DestroySdl();
        SDL_FreeSurface(_surface);
    }
    bool IsHeadless() const override { return true; }

private:
    SDL_Surface* _surface;
};

} // namespace

std::unique_ptr<Renderer> Renderer::CreateHeadless(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::ErrorF("Cannot create a {}x{} headless renderer", w, h);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::ErrorF("Cannot create a {}x{} surface: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        Log::ErrorF("Cannot create the software renderer: {}", SDL_GetError());
        // No SoftwareRenderer owns the surface yet, so it is freed by hand.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SoftwareRenderer>(surface, sdl);
}

} // namespace eng
