#pragma once
/// Builds the board item sprites "item_{g}_{v}" of one item group: the emoji on a rounded tile of the group's
/// colour.
#include "tools/atlas/SpriteDef.h"

#include <string>
#include <vector>

namespace tools::atlas {

/// How one item group's tiles look; one emoji per level.
struct ItemGroup {
    enum class Tone { Light, Medium, Full };

    int group = 0;
    eng::Color tile;
    std::vector<char32_t> emoji;
    Tone tone = Tone::Full;
    bool sparkle = false;          // a sparkle in the corner (the rarest family member)
    bool pips = false;             // the level as a row of dots
    bool stack = false;            // the emoji repeated level times (currency piles)
    bool chest = false;            // also the locked "_c" and open "_o" views
    std::vector<std::string> ring; // per level: a metal ring ("bronze", "silver", "gold", "rainbow") or ""
};

class ItemTiles {
public:
    /// The ring styles a group may name.
    static bool IsRing(const std::string& name);
    /// Every sprite of the group, at size x size pixels, in the given atlas label.
    static std::vector<SpriteDef> Build(const ItemGroup& group, const std::string& label, int size);
};

} // namespace tools::atlas
