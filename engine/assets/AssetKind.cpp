/*
 * Translates between asset kinds and the words used for them in the catalogue and in messages,
 * with one table serving both directions.
 */
#include "engine/assets/AssetKind.h"

#include <array>
#include <utility>

namespace eng {
namespace {
// A new kind needs a row here and a larger array size. Without its row it is named "unknown", and
// catalogue entries using its word are skipped.
constexpr std::array<std::pair<AssetKind, std::string_view>, 8> NAMES{{{AssetKind::Sprite, "sprite"},
                                                                       {AssetKind::Atlas, "atlas"},
                                                                       {AssetKind::Prefab, "prefab"},
                                                                       {AssetKind::AudioClip, "audio"},
                                                                       {AssetKind::Settings, "settings"},
                                                                       {AssetKind::Text, "text"},
                                                                       {AssetKind::Skeleton, "skeleton"},
                                                                       {AssetKind::Timeline, "timeline"}}};
} // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (const auto& [k, name] : NAMES)
        if (k == kind) return name;
    return "unknown";
}

// The match is exact and case-sensitive: "audio" gives AudioClip, while "Audio" gives nothing.
std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const auto& [k, n] : NAMES)
        if (n == name) return k;
    return std::nullopt;
}

} // namespace eng
