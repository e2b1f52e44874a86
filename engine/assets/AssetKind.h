#pragma once
/// What kinds of assets the catalogue knows, where one lives, and how a failed load names it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Sprites are mostly found by name across the loaded atlases; a sprite entry is one loose image, drawn
/// whole.
enum class AssetKind : uint8_t { Sprite, Atlas, Prefab, AudioClip, Settings, Text, Skeleton, Timeline };

/// The catalogue's word for a kind: "sprite", "atlas", "prefab", "audio", "settings", "text", "skeleton",
/// "timeline".
std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

/// One catalogue entry: kind, key and the absolute path of its file.
struct AssetLocation {
    AssetKind kind = AssetKind::Text;
    std::string key;
    std::string path;
};

/// Why one asset of a label did not load; without a kind the failure concerns the label itself (unknown
/// label).
struct AssetFailure {
    std::optional<AssetKind> kind;
    std::string key;
    std::string message;
};

} // namespace eng
