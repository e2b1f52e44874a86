#pragma once
/// A timeline as read from its JSON file: a duration and tracks, each bound by a relative path to an object
/// under the player, with transform keys, skeleton-animation clips and activation ranges.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/KeyCurve.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"

namespace eng {

struct TransformKey {
    float time = 0;
    Vec3 value;
    KeyCurve curve = KeyCurve::Linear;
};

/// From start the bound figure plays the animation (from its beginning at start), until the next clip.
struct AnimationClip {
    float start = 0;
    std::string animation;
    bool loop = false;
};

/// The bound object is active from start to end (both included) and inactive at other times.
struct ActiveRange {
    float start = 0;
    float end = 0;
};

struct TimelineTrack {
    /// "/"-joined child names under the player's object; empty is that object itself.
    std::string path;
    /// Local position; without z in the keys the object keeps its own z.
    std::vector<TransformKey> position;
    bool positionHasZ = false;
    /// Local rotation about z in degrees (value.z).
    std::vector<TransformKey> rotation;
    /// Local scale; without z in the keys the object keeps its own z scale.
    std::vector<TransformKey> scale;
    bool scaleHasZ = false;
    std::vector<AnimationClip> clips;
    std::vector<ActiveRange> active;
};

/// File format (times in seconds):
///   {"duration": 3.0,
///    "tracks": [
///      {"path": "ch_Tamsel",
///       "position": [[0, -2, 0.5], [2.2, 1.4, 0.8, "smooth"]],    [t, x, y] or [t, x, y, z]
///       "rotation": [[0, 0], [1, 10]],                            [t, degrees about z]
///       "scale":    [[0, -1, 1], [2.2, 1, 1, "stepped"]],         [t, s], [t, sx, sy] or [t, sx, sy, sz]
///       "clips":    [[0, "C_Walk", true], [2.2, "B_Happy", false]],   [start, animation, loop]
///       "active":   [[0, 3.0]]},                                  [start, end]
///      ...]}
/// Any track may carry any of these; several tracks may bind the same path. A key may end with "linear",
/// "stepped" or "smooth" (how it moves to the next key; default "curve" of its track, else linear). Before
/// its first key a channel holds the first value, after its last key the last. Without "duration" the
/// timeline lasts until its last key, clip start or range end.
class TimelineAsset {
public:
    /// Null with error set when the document is not a valid timeline.
    static std::shared_ptr<const TimelineAsset> Parse(const Json& json, std::string name, std::string& error);
    static std::shared_ptr<const TimelineAsset> Load(const std::string& path, std::string name,
                                                     std::string& error);

    const std::string& Name() const { return _name; }
    float Duration() const { return _duration; }
    const std::vector<TimelineTrack>& Tracks() const { return _tracks; }

private:
    std::string _name;
    float _duration = 0;
    std::vector<TimelineTrack> _tracks;
};

} // namespace eng
