/*
 * Turns a timeline's JSON into an immutable asset, checking the shape of the data on the way so
 * that the player can sample it without checking again. Load reads the document and hands it to
 * Parse, which reads the tracks in file order, and each track passes its fields to the reader for
 * that kind of key. Any reader reports bad input by throwing, and Parse turns the exception into
 * an error text. One running value, last, is passed by reference through all of them to find the
 * latest time used.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

#include "engine/anim/KeyReading.h"

namespace eng {
namespace {

// Keys of one transform channel; hasZ tells whether they carry a third value (all or none must).
std::vector<TransformKey> ReadTransformKeys(const Json& keys, size_t minValues, size_t maxValues, Vec3 fill,
                                            KeyCurve curve, const std::string& where, bool* hasZ,
                                            float& last) {
    std::vector<TransformKey> out;
    std::vector<ParsedKey> parsed = ReadKeys(keys, minValues, maxValues, curve, where);
    int counts = parsed.empty() ? 0 : parsed.front().count;
    for (const ParsedKey& k : parsed) {
        if (k.count != counts) throw KeyFormatError(where + ": every key needs the same number of values");
        Vec3 v = fill;
        // A channel limited to one value is a rotation, whose angle goes into z. Otherwise a lone
        // value is a uniform scale for x and y: [1, 2] under the scale fill becomes {2, 2, 1} at
        // time 1.
        if (maxValues == 1) {
            v.z = k.values[0];
        } else if (k.count == 1) {
            v = {k.values[0], k.values[0], fill.z};
        } else {
            v = {k.values[0], k.values[1], k.count > 2 ? k.values[2] : fill.z};
        }
        out.push_back({k.time, v, k.curve});
        last = std::max(last, k.time);
    }
    // Checking the first key's count is enough, since the loop has rejected any key that differs.
    // An empty list counts as having no z.
    if (hasZ) *hasZ = counts > 2;
    return out;
}

void ReadClips(const Json& clips, TimelineTrack& track, const std::string& where, float& last) {
    if (!clips.is_array()) throw KeyFormatError(where + " must be a list of [start, animation, loop]");
    for (const Json& c : clips) {
        // The order of these tests matters: the type and size must be known before c[1] and c[2]
        // are indexed.
        if (!c.is_array() || c.size() < 2 || c.size() > 3 || !c[1].is_string() ||
            (c.size() == 3 && !c[2].is_boolean()))
            throw KeyFormatError(where + ": a clip is [start, \"animation\", loop], got " + DumpJson(c));
        AnimationClip clip{KeyNumber(c[0], where), c[1].get<std::string>(),
                           c.size() == 3 && c[2].get<bool>()};
        if (clip.start < 0 || clip.animation.empty())
            throw KeyFormatError(where + ": a clip needs a start of 0 or more and an animation name");
        last = std::max(last, clip.start);
        track.clips.push_back(std::move(clip));
    }
    // The player walks the clips in order and stops at the first one that starts later than the
    // current time, so they must be sorted. Stability keeps file order for equal starts, and the
    // later entry then wins: with starts 0, 2.2 and 2.2, time 2.2 picks the third.
    std::stable_sort(track.clips.begin(), track.clips.end(),
                     [](const AnimationClip& a, const AnimationClip& b) { return a.start < b.start; });
}

void ReadRanges(const Json& ranges, TimelineTrack& track, const std::string& where, float& last) {
    if (!ranges.is_array()) throw KeyFormatError(where + " must be a list of [start, end]");
    for (const Json& r : ranges) {
        if (!r.is_array() || r.size() != 2)
            throw KeyFormatError(where + ": a range is [start, end], got " + DumpJson(r));
        ActiveRange range{KeyNumber(r[0], where), KeyNumber(r[1], where)};
        // Equal start and end is accepted and covers a single instant. Ranges may overlap and stay
        // in file order, because the player tests them one by one.
        if (range.start < 0 || range.end < range.start)
            throw KeyFormatError(where + ": a range needs 0 <= start <= end, got " + DumpJson(r));
        last = std::max(last, range.end);
        track.active.push_back(range);
    }
}

TimelineTrack ReadTrack(const Json& j, size_t index, float& last) {
    std::string where = "track #" + std::to_string(index);
    if (!j.is_object()) throw KeyFormatError(where + " is not an object");
    TimelineTrack track;
    track.path = JsonGet(j, "path", "");
    if (!track.path.empty()) where += " ('" + track.path + "')";
    // Read ahead of the loop so that the default reaches every channel, wherever "curve" stands in
    // the object.
    KeyCurve curve = ParseCurve(JsonGet(j, "curve", "linear"), where);
    for (const auto& [key, value] : j.items()) {
        if (key == "path" || key == "curve") continue;
        std::string at = where + " " + key;
        if (key == "position")
            track.position = ReadTransformKeys(value, 2, 3, {}, curve, at, &track.positionHasZ, last);
        else if (key == "rotation")
            track.rotation = ReadTransformKeys(value, 1, 1, {}, curve, at, nullptr, last);
        else if (key == "scale")
            track.scale = ReadTransformKeys(value, 1, 3, {1, 1, 1}, curve, at, &track.scaleHasZ, last);
        else if (key == "clips")
            ReadClips(value, track, at, last);
        else if (key == "active")
            ReadRanges(value, track, at, last);
        else
            throw KeyFormatError(where + ": unknown field '" + key +
                                 "' (path, curve, position, rotation, scale, clips, active)");
    }
    return track;
}

} // namespace

std::shared_ptr<const TimelineAsset> TimelineAsset::Parse(const Json& json, std::string name,
                                                          std::string& error) {
    auto asset = std::make_shared<TimelineAsset>();
    asset->_name = std::move(name);
    try {
        if (!json.is_object()) throw KeyFormatError("a timeline is a JSON object");
        const Json* tracks = JsonFind(json, "tracks");
        if (!tracks || !tracks->is_array()) throw KeyFormatError("\"tracks\" must be a list");
        float last = 0;
        for (size_t i = 0; i < tracks->size(); ++i)
            asset->_tracks.push_back(ReadTrack((*tracks)[i], i, last));
        const Json* duration = JsonFind(json, "duration");
        // Keys up to 2.2 and a range ending at 3 give 3 when no duration is written. A clip adds
        // its start, not the length of its animation. A written duration may be shorter than the
        // last key.
        asset->_duration = duration ? KeyNumber(*duration, "\"duration\"") : last;
        if (asset->_duration < 0) throw KeyFormatError("\"duration\" must not be negative");
    } catch (const std::exception& e) {
        error = e.what();
        // One bad track rejects the whole timeline; the tracks read so far go with the local
        // asset.
        return nullptr;
    }
    return asset;
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(const std::string& path, std::string name,
                                                         std::string& error) {
    auto json = ReadJsonDocument(path, error);
    return json ? Parse(*json, std::move(name), error) : nullptr;
}

} // namespace eng
