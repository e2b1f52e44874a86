#pragma once
/// An image on the GPU owned by one renderer; freed with its last handle or with the renderer.
#include "engine/base/LifetimeToken.h"
#include "engine/base/Math.h"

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

private:
    friend class Renderer;
    Texture(SDL_Texture* texture, int width, int height, LifetimeToken::Watch owner)
        : _texture(texture), _width(width), _height(height), _owner(std::move(owner)) {}

    SDL_Texture* _texture = nullptr;
    /// Desaturated twin for the reveal look, made by the renderer on first use.
    SDL_Texture* _grey = nullptr;
    bool _greyFailed = false;
    int _width = 0;
    int _height = 0;
    LifetimeToken::Watch _owner;
};

} // namespace eng
