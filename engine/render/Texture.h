#pragma once
/// An image on the GPU owned by one renderer; freed with its last handle or with the renderer.
#include "engine/base/LifetimeToken.h"
#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

struct SDL_Texture;

namespace eng {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vec2 Size() const { return {float(_width), float(_height)}; }
    /// False once the renderer that made it is gone.
    bool Valid() const { return _texture && _owner.IsAlive(); }
    SDL_Texture* Native() const { return Valid() ? _texture : nullptr; }

    /// Moves on whenever a texture is made or freed, or a glyph page is written over: a draw call naming a
    /// texture by its address may then name different pixels than before (incremental frames compare it).
    static uint64_t Changes() { return _changes; }
    static void NoteChange() { ++_changes; }

private:
    friend class Renderer;
    Texture(SDL_Texture* texture, int width, int height, LifetimeToken::Watch owner)
        : _texture(texture), _width(width), _height(height), _owner(std::move(owner)) {
        NoteChange();
    }
    static inline uint64_t _changes = 0;

    SDL_Texture* _texture = nullptr;
    /// Desaturated twins for the reveal look, one per source region (x, y, w, h in pixels) drawn that way,
    /// made by the renderer on first use; null marks a region whose twin could not be made.
    std::map<std::array<int, 4>, SDL_Texture*> _greyRegions;
    int _width = 0;
    int _height = 0;
    LifetimeToken::Watch _owner;
};

} // namespace eng
