/*
 * Builds a sprite atlas in two steps, so that file reading and image decoding stay apart from the
 * work that needs a renderer. The first step gathers the parsed table, the decoded pixels and any
 * error text in a plain struct; the second uploads the pixels and checks the table entry by entry.
 * A failure in the first step travels in the struct and is logged only by the second. Accepted
 * sprites share one texture and are found by name through an index into the sprite list.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {
namespace {

using Json = nlohmann::json;

// A missing key is a failure here, unlike in ReadNumbers, and out is written only on success.
bool ReadNumber(const Json& entry, const char* key, float& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return false;
    out = it->get<float>();
    return true;
}

// A fixed-size array of numbers; false if present but malformed.
template <size_t N> bool ReadNumbers(const Json& entry, const char* key, float (&out)[N]) {
    auto it = entry.find(key);
    // An absent key leaves the caller's defaults in out and still counts as success.
    if (it == entry.end()) return true;
    if (!it->is_array() || it->size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

// The image's pixels as RGBA; null when it cannot be read (IMG_GetError says why).
std::shared_ptr<SDL_Surface> DecodeRgba(const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (decoded && decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        // A failed conversion leaves null here, with the source already freed, so the check below
        // covers both kinds of failure.
        decoded = converted;
    }
    if (!decoded) return nullptr;
    return std::shared_ptr<SDL_Surface>(decoded, SDL_FreeSurface);
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(Renderer& renderer, const std::string& jsonPath) {
    return Create(renderer, Read(jsonPath));
}

SpriteAtlasFile SpriteAtlas::Read(const std::string& jsonPath) {
    SpriteAtlasFile file;
    file.jsonPath = jsonPath;
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        file.error = "cannot read the file";
        return file;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    file.table = Json::parse(text.str(), nullptr, false);
    if (file.table.is_discarded() || !file.table.is_object()) {
        file.error = "not a JSON object";
        return file;
    }
    auto image = file.table.find("image");
    auto sprites = file.table.find("sprites");
    if (image == file.table.end() || !image->is_string() || sprites == file.table.end() ||
        !sprites->is_array()) {
        file.error = "needs \"image\" (text) and \"sprites\" (array)";
        return file;
    }
    const std::filesystem::path folder = std::filesystem::path(jsonPath).parent_path();
    // A table at "ui/base.json" naming "base.png" gives "ui/base.png"; an absolute image path
    // replaces the folder.
    file.imagePath = (folder / image->get<std::string>()).string();
    file.pixels = DecodeRgba(file.imagePath);
    if (!file.pixels) file.error = "cannot load its image '" + file.imagePath + "': " + IMG_GetError();
    return file;
}

std::shared_ptr<const Sprite> SpriteAtlas::LoadLooseSprite(Renderer& renderer, const std::string& imagePath,
                                                           const std::string& name, std::string& error) {
    std::shared_ptr<SDL_Surface> pixels = DecodeRgba(imagePath);
    if (!pixels) {
        error = "cannot load the image '" + imagePath + "': " + IMG_GetError();
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = renderer.CreateTexture(*pixels);
    if (!sprite->texture) {
        error = "cannot make a texture of '" + imagePath + "'";
        return nullptr;
    }
    sprite->name = name;
    // The rectangle spans the whole texture; pivot, border and pixels per unit keep the defaults
    // of Sprite.
    sprite->rect = {0, 0, float(sprite->texture->Width()), float(sprite->texture->Height())};
    return sprite;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Create(Renderer& renderer, const SpriteAtlasFile& file) {
    const std::string& jsonPath = file.jsonPath;
    // An empty error means that Read found "sprites" to be an array, which the lookup below relies
    // on because at() throws when the key is missing.
    if (!file.error.empty() || !file.pixels) {
        Log::ErrorF("Sprite atlas '{}': {}", jsonPath, file.error);
        return nullptr;
    }
    std::shared_ptr<Texture> texture = renderer.CreateTexture(*file.pixels);
    if (!texture) {
        Log::ErrorF("Sprite atlas '{}': cannot load its image '{}'", jsonPath, file.imagePath);
        return nullptr;
    }
    const Json* sprites = &file.table.at("sprites");

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_name = std::filesystem::path(jsonPath).stem().string();
    atlas->_texture = texture;
    atlas->_sprites.reserve(sprites->size());
    for (size_t i = 0; i < sprites->size(); ++i) {
        const Json& entry = (*sprites)[i];
        Sprite sprite;
        float pivot[2] = {0.5f, 0.5f};
        float border[4] = {0, 0, 0, 0};
        // Looks up the name only in objects. The chain below tests is_object first and
        // short-circuits, so the end iterator is never dereferenced.
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        bool ok = entry.is_object() && name != entry.end() && name->is_string() &&
                  ReadNumber(entry, "x", sprite.rect.x) && ReadNumber(entry, "y", sprite.rect.y) &&
                  ReadNumber(entry, "w", sprite.rect.w) && ReadNumber(entry, "h", sprite.rect.h) &&
                  ReadNumbers(entry, "pivot", pivot) && ReadNumbers(entry, "border", border);
        // Tested for presence first because ReadNumber fails on a missing key; without "ppu" the
        // sprite keeps its default of 100.
        if (ok && entry.contains("ppu")) ok = ReadNumber(entry, "ppu", sprite.pixelsPerUnit);
        if (!ok) {
            Log::WarningF("Sprite atlas '{}': sprite #{} is malformed and skipped", atlas->_name, i);
            continue;
        }
        sprite.name = name->get<std::string>();
        const Rect& r = sprite.rect;
        // Empty rectangles are refused too, while one that ends exactly on the image's edge is
        // accepted.
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.XMax() > texture->Width() ||
            r.YMax() > texture->Height()) {
            Log::WarningF("Sprite atlas '{}': sprite '{}' lies outside its {}x{} image and is skipped",
                          atlas->_name, sprite.name, texture->Width(), texture->Height());
            continue;
        }
        if (atlas->_index.count(sprite.name)) {
            Log::WarningF("Sprite atlas '{}': sprite '{}' appears twice; the first is kept", atlas->_name,
                          sprite.name);
            continue;
        }
        sprite.pivot = {pivot[0], pivot[1]};
        sprite.border = {border[0], border[1], border[2], border[3]};
        sprite.texture = texture;
        // The index takes the size before the push, which is the slot the sprite is about to fill.
        // It must also come before the move, which may empty the name. Skipped entries leave no
        // gaps, so positions here can differ from those in the table.
        atlas->_index.emplace(sprite.name, atlas->_sprites.size());
        atlas->_sprites.push_back(std::move(sprite));
    }
    return atlas;
}

// The pointer refers into the atlas's own list, so it must not outlive the atlas.
const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = _index.find(std::string(name));
    if (it == _index.end()) {
        Log::WarningF("Sprite '{}' not found in atlas '{}'", name, _name);
        return nullptr;
    }
    return &_sprites[it->second];
}

} // namespace eng
