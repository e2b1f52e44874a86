/*
 * Keeps pixels as packed RGBA rows, top row first, while single pixels and fills use coordinates
 * with y counted up from the bottom, so At and Set flip the row. The PNG methods copy whole rows
 * in stored order and need no flip. Failures are logged and come back as false or an empty buffer.
 */
#include "engine/render/PixelBuffer.h"

#include "engine/base/Log.h"

#include <cstring>
#include <SDL.h>
#include <SDL_image.h>

namespace eng {

PixelBuffer::PixelBuffer(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _bytes(size_t(_width) * _height * 4, 0) {}

Rgba8 PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // With a height of 10, y 0 lands in stored row 9 and y 9 in row 0.
    const uint8_t* p = &_bytes[(size_t(_height - 1 - y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelBuffer::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_bytes[(size_t(_height - 1 - y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void PixelBuffer::FillRect(int x, int y, int w, int h, Rgba8 c) {
    // Clipping the loop bounds means x = -2 with w = 5 visits just columns 0 to 2.
    for (int yy = std::max(y, 0); yy < std::min(y + h, _height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, _width); ++xx)
            Set(xx, yy, c);
}

bool PixelBuffer::SavePng(const std::string& path) const {
    if (Empty()) {
        Log::ErrorF("Cannot write '{}': the image is empty", path);
        return false;
    }
    // The surface borrows these bytes, so freeing it later leaves the buffer intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(_bytes.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::ErrorF("Cannot write '{}': {}", path, SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::ErrorF("Cannot write '{}': {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

PixelBuffer PixelBuffer::LoadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::ErrorF("Cannot read image '{}': {}", path, IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::ErrorF("Cannot convert image '{}': {}", path, SDL_GetError());
        return {};
    }
    PixelBuffer out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out._bytes.data() + size_t(y) * rgba->w * 4,
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

} // namespace eng
