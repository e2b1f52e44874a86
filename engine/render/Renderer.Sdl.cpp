/*
 * Opens a resizable window with an SDL renderer and wraps both in a Renderer that owns them, along
 * with one reference to the video subsystem. CreateWindowed acquires subsystem, window and
 * renderer in that order, and a failure at any step releases what was already acquired before
 * returning null. The destructor releases the same three in reverse.
 */
#include "engine/render/Renderer.h"
#include "engine/base/Log.h"

#include <SDL.h>

namespace eng {
namespace {

/// A window drawn by SDL2's accelerated renderer.
class WindowRenderer final : public Renderer {
public:
    WindowRenderer(SDL_Window* window, SDL_Renderer* sdl) : Renderer(sdl), _window(window) {}
    // DestroySdl is called here because the SDL renderer draws into the window and has to go
    // first. The base destructor then finds a null renderer and leaves it alone.
    ~WindowRenderer() override {
        DestroySdl();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool IsHeadless() const override { return false; }
    SDL_Window* Window() const override { return _window; }
    bool SetVsync(bool on) override { return SDL_RenderSetVSync(Native(), on ? 1 : 0) == 0; }
    void SetNeverSleep(bool on) override {
        Renderer::SetNeverSleep(on);
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

private:
    SDL_Window* _window;
};

} // namespace

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int w, int h, bool vsync) {
    if (w <= 0 || h <= 0) {
        Log::ErrorF("Cannot open a {}x{} window", w, h);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::ErrorF("Cannot open a window, no display available ({}); run with --headless", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; only take them when asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // Setting SDL_VIDEODRIVER=dummy is accepted, while ending up on dummy without having asked for
    // it counts as having no display.
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        Log::Error("Cannot open a window, no display available; run with --headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) {
        Log::ErrorF("Cannot open a {}x{} window: {}", w, h, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Index -1 lets SDL take the first driver that supports the requested flags; the target
    // texture flag matters because the reveal look reads textures back through a render target.
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, flags);
    if (!sdl) {
        Log::WarningF("No accelerated renderer ({}); drawing the window in software", SDL_GetError());
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl) {
        Log::ErrorF("Cannot create a renderer for the window: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<WindowRenderer>(window, sdl);
}

} // namespace eng
