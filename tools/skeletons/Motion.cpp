/*
 * Turns one JSON motion spec into a time-ordered list of keys for a single bone channel.
 * ExpandMotion, at the bottom, picks a generator by the shape of the spec; the generator reads its
 * parameters through the small readers above it and appends keys in order of time. Nothing is
 * remembered between calls. A spec that fails a check throws a RecipeError whose text begins with
 * the caller's `where` path, so that path has to name the entry precisely.
 */
#include "tools/skeletons/Motion.h"

#include <cmath>

namespace tools::skeletons {
namespace {

using nlohmann::json;

constexpr double TAU = 6.283185307179586;
// Wave keys are joined by straight lines, so this sets how round the sine looks. With eight keys
// the lines stay within about 8% of the amplitude from the true curve.
constexpr int WAVE_KEYS_PER_CYCLE = 8;

double Num(const json& j, const std::string& where) {
    if (!j.is_number()) throw RecipeError(where + ": expected a number, got " + j.dump());
    return j.get<double>();
}

/// A value for one channel: rotate takes a number; translate and scale a number (both axes) or [x, y].
struct Value {
    double a = 0, b = 0;
};

// A single number on translate or scale fills both axes, so 1.2 on scale gives {1.2, 1.2}. On
// rotate, b stays 0 and an [x, y] pair is rejected by Num.
Value ReadValue(const json& j, Channel channel, const std::string& where) {
    if (channel == Channel::Rotate) return {Num(j, where), 0};
    if (j.is_number()) return {j.get<double>(), j.get<double>()};
    if (j.is_array() && j.size() == 2) return {Num(j[0], where), Num(j[1], where)};
    throw RecipeError(where + ": expected a number or [x, y], got " + j.dump());
}

// The fallback applies only when the key is absent. A key that is present but null still goes to
// ReadValue and throws.
Value Opt(const json& spec, const char* key, Channel channel, Value fallback, const std::string& where) {
    return spec.contains(key) ? ReadValue(spec[key], channel, where + " " + key) : fallback;
}

double OptNum(const json& spec, const char* key, double fallback, const std::string& where) {
    return spec.contains(key) ? Num(spec[key], where + " " + key) : fallback;
}

Value Rest(Channel channel) {
    return channel == Channel::Scale ? Value{1, 1} : Value{0, 0};
}

void Push(std::vector<Key>& keys, double t, Value v, const char* curve) {
    keys.push_back({t, v.a, v.b, curve});
}

// The curve is an optional trailing string, so it is taken off the count before the values are
// checked. On rotate, [0.5, 10, "linear"] has n = 3, which drops to 2: a time and one value.
std::vector<Key> Explicit(const json& spec, Channel channel, double duration, const std::string& where) {
    std::vector<Key> keys;
    size_t values = channel == Channel::Rotate ? 1 : 2;
    for (const json& k : spec) {
        if (!k.is_array() || k.empty())
            throw RecipeError(where + ": a key is [t, value...], got " + k.dump());
        size_t n = k.size();
        Key key;
        key.curve = "smooth";
        if (k[n - 1].is_string()) {
            key.curve = k[n - 1].get<std::string>();
            if (key.curve != "linear" && key.curve != "stepped" && key.curve != "smooth")
                throw RecipeError(where + ": unknown curve '" + key.curve + "'");
            --n;
        }
        // Past this check the indices read below are known to exist, including for a key that held
        // nothing but a curve name.
        if (n != 1 + values)
            throw RecipeError(where + ": a key needs " + std::to_string(values) + " value(s), got " +
                              k.dump());
        key.time = Num(k[0], where);
        key.a = Num(k[1], where);
        key.b = values > 1 ? Num(k[2], where) : 0;
        if (key.time < 0 || key.time > duration + 1e-9)
            throw RecipeError(where + ": key time " + std::to_string(key.time) + " outside the animation");
        // Equal times are accepted, so two keys at the same time can express a jump.
        if (!keys.empty() && key.time < keys.back().time)
            throw RecipeError(where + ": keys out of time order");
        keys.push_back(key);
    }
    return keys;
}

std::vector<Key> Wave(const json& spec, Channel channel, double duration, const std::string& where) {
    Value amp = ReadValue(spec["wave"], channel, where + " wave");
    Value base = Opt(spec, "base", channel, Rest(channel), where);
    double cycles = OptNum(spec, "cycles", 1, where);
    double phase = OptNum(spec, "phase", 0, where);
    // A whole number of cycles brings the sine at the end back to its starting value. With 1.25
    // cycles and no phase it would start at 0 and end at its peak.
    if (cycles <= 0 || std::fabs(cycles - std::round(cycles)) > 1e-9)
        throw RecipeError(where + ": a wave needs a whole number of cycles, so it loops");
    int steps = int(std::round(cycles)) * WAVE_KEYS_PER_CYCLE;
    std::vector<Key> keys;
    // The bound is inclusive, so n cycles give 8n + 1 keys with the last at `duration`. For
    // duration 2, one cycle, amplitude 10 and base 0, key 2 is 10 at t = 0.5 and key 6 is -10 at t
    // = 1.5. The phase counts in cycles: 0.25 starts at the peak.
    for (int i = 0; i <= steps; ++i) {
        double t = duration * i / steps;
        double s = std::sin(TAU * (cycles * t / duration + phase));
        Push(keys, t, {base.a + amp.a * s, base.b + amp.b * s}, "linear");
    }
    return keys;
}

/// The span a repeated motion covers.
void Span(const json& spec, double duration, const std::string& where, double& from, double& to, int& count) {
    from = OptNum(spec, "from", 0, where);
    to = OptNum(spec, "to", duration, where);
    // The cast drops the fraction before the check below sees it: 2.9 becomes 2, while 0.5 becomes
    // 0 and is rejected.
    count = int(OptNum(spec, "count", 1, where));
    if (from < 0 || to > duration + 1e-9 || to <= from || count < 1)
        throw RecipeError(where + ": needs 0 <= from < to <= duration and a count of 1 or more");
}

/// Rest before and after the span, when it does not reach the ends.
void Frame(std::vector<Key>& keys, double from, double to, double duration, Value rest, bool before) {
    // Keys are only ever appended, so generators call this with `before` true ahead of their own
    // keys and with false after them; otherwise the list would lose its time order. A span
    // touching an end adds no key there, as the generator already places one.
    if (before && from > 0) Push(keys, 0, rest, "linear");
    if (!before && to < duration) Push(keys, duration, rest, "linear");
}

// The landing of one hop is the take-off key of the next, so only the last landing needs its own
// key. Height 30, count 2 over 0..1 gives y = 0, 30, 0, 30, 0 at 0, 0.25, 0.5, 0.75 and 1.
std::vector<Key> Hop(const json& spec, Channel channel, double duration, const std::string& where) {
    if (channel != Channel::Translate) throw RecipeError(where + ": a hop moves a translate channel");
    double height = Num(spec["hop"], where + " hop");
    double from, to;
    int count;
    Span(spec, duration, where, from, to, count);
    std::vector<Key> keys;
    Frame(keys, from, to, duration, {0, 0}, true);
    double step = (to - from) / count;
    for (int i = 0; i < count; ++i) {
        Push(keys, from + step * i, {0, 0}, "smooth");
        Push(keys, from + step * (i + 0.5), {0, height}, "smooth");
    }
    Push(keys, to, {0, 0}, "linear");
    Frame(keys, from, to, duration, {0, 0}, false);
    return keys;
}

// Each swing sits in the middle of its equal slice of the span, which leaves half a slice to leave
// and regain the base. Count 4 over 0..0.4 swings at 0.05, 0.15, 0.25 and 0.35, starting on the
// plus side.
std::vector<Key> Shake(const json& spec, Channel channel, double duration, const std::string& where) {
    Value amp = ReadValue(spec["shake"], channel, where + " shake");
    Value base = Opt(spec, "base", channel, Rest(channel), where);
    double from, to;
    int count;
    Span(spec, duration, where, from, to, count);
    std::vector<Key> keys;
    Frame(keys, from, to, duration, base, true);
    Push(keys, from, base, "linear");
    for (int i = 0; i < count; ++i) {
        double sign = i % 2 == 0 ? 1 : -1;
        Push(keys, from + (to - from) * (i + 0.5) / count, {base.a + sign * amp.a, base.b + sign * amp.b},
             "linear");
    }
    Push(keys, to, base, "linear");
    Frame(keys, from, to, duration, base, false);
    return keys;
}

// Divides the span just as Hop does, so with the same span and count the stretch key falls on the
// top of each hop. Count 2 over 0..1 squashes at 0.075, stretches at 0.25, squashes at 0.425 and
// rests at 0.5.
std::vector<Key> Squash(const json& spec, Channel channel, double duration, const std::string& where) {
    if (channel != Channel::Scale) throw RecipeError(where + ": a squash changes a scale channel");
    Value squash = ReadValue(spec["squash"], channel, where + " squash");
    Value stretch = Opt(spec, "stretch", channel, {1, 1}, where);
    double from, to;
    int count;
    Span(spec, duration, where, from, to, count);
    std::vector<Key> keys;
    Frame(keys, from, to, duration, {1, 1}, true);
    double step = (to - from) / count;
    // Each hop starts and ends at rest, so the channel loops and holds a rest pose at its end.
    for (int i = 0; i < count; ++i) {
        double t0 = from + step * i;
        Push(keys, t0, {1, 1}, "smooth");
        Push(keys, t0 + step * 0.15, squash, "smooth");
        Push(keys, t0 + step * 0.5, stretch, "smooth");
        Push(keys, t0 + step * 0.85, squash, "smooth");
    }
    Push(keys, to, {1, 1}, "linear");
    Frame(keys, from, to, duration, {1, 1}, false);
    return keys;
}

} // namespace

// The first matching name wins, so an object holding both "wave" and "hop" is a wave. Keys the
// chosen generator does not read are ignored.
std::vector<Key> ExpandMotion(const json& spec, Channel channel, double duration, const std::string& where) {
    if (spec.is_array()) return Explicit(spec, channel, duration, where);
    if (!spec.is_object()) throw RecipeError(where + ": a motion is a list of keys or an object");
    if (spec.contains("wave")) return Wave(spec, channel, duration, where);
    if (spec.contains("hop")) return Hop(spec, channel, duration, where);
    if (spec.contains("shake")) return Shake(spec, channel, duration, where);
    if (spec.contains("squash")) return Squash(spec, channel, duration, where);
    throw RecipeError(where + ": a motion object needs \"wave\", \"hop\", \"shake\" or \"squash\"");
}

} // namespace tools::skeletons
