#pragma once
/// The skeleton recipes (assets/skeletons/recipes.json) expanded into skeleton files: rigs of bones and
/// slots, skins from the sprite manifest's part sprites, and shared motion sets for the animations.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace tools::skeletons {

struct SkeletonDocument {
    std::string name;
    nlohmann::ordered_json json;
};

/// Recipes:
///   {"rigs": {"<rig>": {"ppu": 100,
///       "bones": [["root"], ["hip", "root", x, y], ["arm_L", "body", x, y, rotation], ...],
///       "slots": [["<slot>", "<bone>", "<part>"], ["fx", "fx"], ...],    back to front; part = attachment
///       "parts": {"<part>": [x, y] or [x, y, rotation]},                    where a part sits on its bone
///       "mirror": ["<slot>", ...],                                          slots showing their part
///       mirrored "shared": {"<slot>": {"<attachment>": "<sprite>"}},                  in every skeleton's
///       default skin "motions": "<motion set>"}},
///    "skeletons": [{"name": "...", "rig": "<rig>",
///       "skins": {"<skin>": "<sprite prefix>" or {"<part>": "<sprite>"}}}],
///    "motions": {"<set>": {"<animation>": {"duration": d, "fx": "<fx attachment>",
///       "attach": {"<slot>": "<attachment>" or [[t, "<attachment>" or null], ...]},
///       "bones": {"<bone>": {"rotate" | "translate" | "scale": <motion spec, see Motion.h>}}}}}}
/// A prefix skin takes "<prefix>_<part>" for every part the manifest has such a sprite for. "fx" attaches
/// the slot "fx" from the start and pops its bone in (unless the animation moves that bone itself).
/// Throws RecipeError naming the faulty entry.
std::vector<SkeletonDocument> ExpandRecipes(const nlohmann::json& recipes,
                                            const std::set<std::string>& sprites);

/// The sprite names a manifest lists (its "sprites" entries).
std::set<std::string> ManifestSpriteNames(const nlohmann::json& manifest);

} // namespace tools::skeletons
