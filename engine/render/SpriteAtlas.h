#pragma once
/// Sprites cut from one image by a JSON sprite table written by the build tool.
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace eng {

class Renderer;

/// What an atlas needs no renderer for, read on any thread: its sprite table and its image's decoded pixels.
struct SpriteAtlasFile {
    std::string jsonPath;
    nlohmann::json table;
    std::string imagePath;
    /// RGBA pixels, owned (freed with SDL_FreeSurface).
    std::shared_ptr<SDL_Surface> pixels;
    std::string error;
};

/// The table: {"image":"base.png","sprites":[{"name":"ui_panel","x":0,"y":0,"w":128,"h":128,
/// "pivot":[0.5,0.5],"border":[32,32,32,32],"ppu":100}]}; x, y are the top-left corner in image pixels, the
/// image path is relative to the table, border is left, bottom, right, top. pivot, border and ppu are
/// optional.
class SpriteAtlas {
public:
    /// Null and an error log when the table or image cannot be read; bad entries are skipped with a warning.
    /// The atlas is named after the table's file name without extension.
    static std::shared_ptr<SpriteAtlas> Load(Renderer& renderer, const std::string& jsonPath);
    /// The reading half of Load; thread-safe. The error text is set on failure (not logged).
    static SpriteAtlasFile Read(const std::string& jsonPath);
    /// The renderer's half: the texture and the sprite table; null and an error log when the file failed.
    static std::shared_ptr<SpriteAtlas> Create(Renderer& renderer, const SpriteAtlasFile& file);
    /// One image drawn whole as a sprite of that name (centred pivot, no border); null with error set when
    /// it cannot be read.
    static std::shared_ptr<const Sprite> LoadLooseSprite(Renderer& renderer, const std::string& imagePath,
                                                         const std::string& name, std::string& error);

    const std::string& Name() const { return _name; }
    int Count() const { return int(_sprites.size()); }
    /// In table order.
    const std::vector<Sprite>& Sprites() const { return _sprites; }
    /// Null and a warning when missing.
    const Sprite* GetSprite(std::string_view name) const;
    bool Contains(std::string_view name) const { return _index.count(std::string(name)) > 0; }
    const std::shared_ptr<Texture>& AtlasTexture() const { return _texture; }

private:
    std::string _name;
    std::shared_ptr<Texture> _texture;
    std::vector<Sprite> _sprites;
    std::unordered_map<std::string, size_t> _index;
};

} // namespace eng
