#pragma once
/// How animation and timeline keys move on to their next key.
#include <cstdint>

namespace eng {

/// Straight, not at all until the next key, or easing in and out.
enum class KeyCurve : uint8_t { Linear, Stepped, Smooth };

/// The eased fraction of the way (0..1) from one key to the next.
inline float ApplyCurve(KeyCurve curve, float u) {
    switch (curve) {
    case KeyCurve::Stepped:
        return 0;
    case KeyCurve::Smooth:
        return u * u * (3 - 2 * u);
    case KeyCurve::Linear:
        break;
    }
    return u;
}

/// Finds the keys around time in a list sorted by time (anything with a `time` member): index of the key at
/// or before it and the eased fraction towards the next. Before the first key gives (0, 0); at or after the
/// last gives (last, 0).
template <class Key> void FindSegment(const Key* keys, int count, float time, int& index, float& fraction) {
    fraction = 0;
    if (count <= 0 || time <= keys[0].time) {
        index = 0;
        return;
    }
    if (time >= keys[count - 1].time) {
        index = count - 1;
        return;
    }
    int lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (keys[mid].time <= time)
            lo = mid;
        else
            hi = mid;
    }
    index = lo;
    float span = keys[hi].time - keys[lo].time;
    fraction = span > 0 ? ApplyCurve(keys[lo].curve, (time - keys[lo].time) / span) : 0;
}

} // namespace eng
