#pragma once
/// Expands the recipes' compact motion specs (explicit keys, waves, hops, shakes, squashes) into the keys of
/// one bone channel.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/common/JsonInput.h"

namespace tools::skeletons {

/// A recipe mistake; the message names the entry.
using RecipeError = InputError;

enum class Channel { Rotate, Translate, Scale };

/// One key: time, one value (rotate) or two (translate, scale), and how it moves to the next key.
struct Key {
    double time = 0;
    double a = 0, b = 0;
    std::string curve = "linear";
};

/// Spec forms (times in seconds, `duration` is the animation's):
///   [[t, v..., "curve"], ...]                      keys as written; the curve defaults to "smooth"
///   {"wave": a, "cycles": n, "phase": p, "base": b} b + a sin(2 pi (n t / duration + p)), 8 keys a cycle
///   {"hop": h, "count": n, "from": t0, "to": t1}    n hops of height h (translate only; x stays 0)
///   {"shake": a, "count": n, "from": t0, "to": t1, "base": b}   alternating b + a, b - a, ending at b
///   {"squash": [sx, sy], "stretch": [sx, sy], "count": n, "from": t0, "to": t1}   n hops' squash at take-off
///                                                   and landing, stretch in the air, rest between (scale
///                                                   only)
/// For translate and scale, a, b, sx... are numbers (both axes) or [x, y]; outside from..to the channel
/// rests at its base.
std::vector<Key> ExpandMotion(const nlohmann::json& spec, Channel channel, double duration,
                              const std::string& where);

} // namespace tools::skeletons
