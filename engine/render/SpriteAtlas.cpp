#include "engine/render/SpriteAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {
namespace {

using Json = nlohmann::json;

bool ReadNumber(const Json& entry, const char* key, float& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return false;
    out = it->get<float>();
    return true;
}

// A fixed-size array of numbers; false if present but malformed.
template <size_t N> bool ReadNumbers(const Json& entry, const char* key, float (&out)[N]) {
    auto it = entry.find(key);
    if (it == entry.end()) return true;
    if (!it->is_array() || it->size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(Renderer& renderer, const std::string& jsonPath) {
    std::ifstream file(jsonPath, std::ios::binary);
    if (!file) {
        Log::ErrorF("Sprite atlas '{}': cannot read the file", jsonPath);
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    Json table = Json::parse(text.str(), nullptr, false);
    if (table.is_discarded() || !table.is_object()) {
        Log::ErrorF("Sprite atlas '{}': not a JSON object", jsonPath);
        return nullptr;
    }
    auto image = table.find("image");
    auto sprites = table.find("sprites");
    if (image == table.end() || !image->is_string() || sprites == table.end() || !sprites->is_array()) {
        Log::ErrorF("Sprite atlas '{}': needs \"image\" (text) and \"sprites\" (array)", jsonPath);
        return nullptr;
    }
    std::filesystem::path imagePath =
        std::filesystem::path(jsonPath).parent_path() / image->get<std::string>();
    std::shared_ptr<Texture> texture = renderer.LoadTexture(imagePath.string());
    if (!texture) {
        Log::ErrorF("Sprite atlas '{}': cannot load its image '{}'", jsonPath, imagePath.string());
        return nullptr;
    }

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_name = std::filesystem::path(jsonPath).stem().string();
    atlas->_texture = texture;
    atlas->_sprites.reserve(sprites->size());
    for (size_t i = 0; i < sprites->size(); ++i) {
        const Json& entry = (*sprites)[i];
        Sprite sprite;
        float pivot[2] = {0.5f, 0.5f};
        float border[4] = {0, 0, 0, 0};
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        bool ok = entry.is_object() && name != entry.end() && name->is_string() &&
                  ReadNumber(entry, "x", sprite.rect.x) && ReadNumber(entry, "y", sprite.rect.y) &&
                  ReadNumber(entry, "w", sprite.rect.w) && ReadNumber(entry, "h", sprite.rect.h) &&
                  ReadNumbers(entry, "pivot", pivot) && ReadNumbers(entry, "border", border);
        if (ok && entry.contains("ppu")) ok = ReadNumber(entry, "ppu", sprite.pixelsPerUnit);
        if (!ok) {
            Log::WarningF("Sprite atlas '{}': sprite #{} is malformed and skipped", atlas->_name, i);
            continue;
        }
        sprite.name = name->get<std::string>();
        const Rect& r = sprite.rect;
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
        atlas->_index.emplace(sprite.name, atlas->_sprites.size());
        atlas->_sprites.push_back(std::move(sprite));
    }
    return atlas;
}

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = _index.find(std::string(name));
    if (it == _index.end()) {
        Log::WarningF("Sprite '{}' not found in atlas '{}'", name, _name);
        return nullptr;
    }
    return &_sprites[it->second];
}

} // namespace eng
