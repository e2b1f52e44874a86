#include "engine/render/Texture.h"

#include <SDL.h>

namespace eng {

Texture::~Texture() {
    NoteChange();
    // A destroyed renderer has already freed its textures.
    if (!_owner.IsAlive()) return;
    for (const auto& [region, grey] : _greyRegions)
        if (grey) SDL_DestroyTexture(grey);
    if (_texture) SDL_DestroyTexture(_texture);
}

} // namespace eng
