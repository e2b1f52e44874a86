/*
 * Computes and writes the value of one tween for each way of moving. Setup, plus SetPath or
 * SetOscillation where the kind needs them, stores the inputs; Capture fixes the start and
 * resolves the end; Apply then turns eased progress into a value and passes it to the setter.
 * Values travel as up to four doubles, so numbers, vectors and colours share one interpolation
 * while rotations have their own branches. SetFrom belongs between Setup and Capture, which then
 * keeps the given start instead of reading one.
 */
#include "engine/tween/TweenTrack.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

Quat AsQuat(const TweenValue& v) {
    return TweenTraits<Quat>::Unpack(v);
}
Vec3 AsVec3(const TweenValue& v) {
    return TweenTraits<Vec3>::Unpack(v);
}

// Brings an angle into -180..180. fmod keeps the sign of its input, so both corrections are
// needed: 350 becomes -10 and -270 becomes 90.
double Wrap180(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

/// Deterministic value in -1..1 for (seed, index, axis): shakes need no stored random points.
float Noise(uint32_t seed, uint32_t index, uint32_t axis) {
    uint64_t x = (uint64_t(seed) << 32) ^ (uint64_t(index) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(axis) << 17);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 53 bits fit a double exactly and give 0 up to just below 1, which is then stretched
    // to -1..1.
    return float(double(x >> 11) / double(1ull << 53) * 2 - 1);
}

// Straight pieces used to measure each path segment; the sum slightly undershoots the length of a
// curved one.
constexpr int PATH_SAMPLES = 8;

} // namespace

// Emptying the accessors also destroys what their closures captured. The defaults repeat the
// member initialisers in the header and must stay in step with them.
void TweenTrack::Clear() {
    _kind = TrackKind::None;
    _accessors = std::monostate{};
    _end = _start = _endAbs = _change = {};
    _relative = _fromSet = false;
    _points.clear();
    _lengths.clear();
    _totalLength = 0;
    _vibrato = 10;
    _elasticity = 1;
    _randomness = 90;
    _fadeOut = true;
    _seed = 0;
}

void TweenTrack::Setup(TrackKind kind, TweenAccessors accessors, const TweenValue& end) {
    _kind = kind;
    _accessors = std::move(accessors);
    _end = end;
}

void TweenTrack::SetPath(std::vector<Vec3> points) {
    _points = std::move(points);
    // Room for the start point and the segment lengths, so starting the tween allocates nothing.
    _points.reserve(_points.size() + 1);
    _lengths.reserve(_points.size());
}

void TweenTrack::SetOscillation(int vibrato, float elasticity, float randomness, bool fadeOut,
                                uint32_t seed) {
    _vibrato = std::max(1, vibrato);
    _elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    _randomness = std::clamp(randomness, 0.0f, 180.0f);
    _fadeOut = fadeOut;
    _seed = seed;
}

TweenValueKind TweenTrack::AccessorKind() const {
    // Indexed by the variant's active alternative, so the order must match TweenAccessors, with
    // the empty state first.
    static constexpr TweenValueKind KINDS[] = {
        TweenValueKind::None, TweenValueKind::Float, TweenValueKind::Int64, TweenValueKind::Vec2,
        TweenValueKind::Vec3, TweenValueKind::Color, TweenValueKind::Quat};
    return KINDS[_accessors.index()];
}

// Euler tracks take angles as a Vec3 although their accessor holds a Quat. Added rotations,
// punches and shakes yield None, which makes SetFrom refuse them.
TweenValueKind TweenTrack::FromKind() const {
    switch (_kind) {
    case TrackKind::Lerp:
        return AccessorKind();
    case TrackKind::Slerp:
        return TweenValueKind::Quat;
    case TrackKind::EulerShortest:
    case TrackKind::EulerFull:
    case TrackKind::Path:
        return TweenValueKind::Vec3;
    default:
        return TweenValueKind::None;
    }
}

TweenValue TweenTrack::Read() const {
    return std::visit(
        [](const auto& a) -> TweenValue {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
                return {};
            } else {
                using T = std::decay_t<decltype(a.get())>;
                // A missing getter reads as all zeros.
                return a.get ? TweenTraits<T>::Pack(a.get()) : TweenValue{};
            }
        },
        _accessors);
}

void TweenTrack::Write(const TweenValue& value) const {
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (!std::is_same_v<A, std::monostate>) {
                using T = std::decay_t<decltype(a.get())>;
                if (a.set) a.set(TweenTraits<T>::Unpack(value));
            }
        },
        _accessors);
}

bool TweenTrack::SetFrom(TweenValueKind kind, const TweenValue& from, bool relative) {
    const TweenValueKind expected = FromKind();
    auto isNumber = [](TweenValueKind k) { return k == TweenValueKind::Float || k == TweenValueKind::Int64; };
    // Float and integer From values are interchangeable because both sit in the first component;
    // other kinds must match exactly. A refusal leaves the track and the target untouched.
    if (expected == TweenValueKind::None || (kind != expected && !(isNumber(kind) && isNumber(expected))))
        return false;
    TweenValue current = Read();
    // The accessor gives a quaternion, while the start of these tracks is kept as angles, so a
    // relative From can be added per axis.
    if (_kind == TrackKind::EulerShortest || _kind == TrackKind::EulerFull) {
        current = TweenTraits<Vec3>::Pack(AsQuat(current).EulerAngles());
    }
    _start = from;
    if (relative) {
        if (_kind == TrackKind::Slerp) {
            // Rotations combine by multiplication; adding their components would not give the
            // combined rotation.
            _start = TweenTraits<Quat>::Pack(AsQuat(current) * AsQuat(from));
        } else {
            for (int i = 0; i < 4; ++i)
                _start.v[i] = current.v[i] + from.v[i];
        }
    }
    _fromSet = true;
    if (_kind == TrackKind::EulerShortest || _kind == TrackKind::EulerFull)
        Write(TweenTraits<Quat>::Pack(Quat::Euler(AsVec3(_start))));
    else
        Write(_start);
    return true;
}

void TweenTrack::Capture() {
    switch (_kind) {
    case TrackKind::None:
        return;
    case TrackKind::Lerp:
        if (!_fromSet) _start = Read();
        for (int i = 0; i < 4; ++i) {
            _endAbs.v[i] = _relative ? _start.v[i] + _end.v[i] : _end.v[i];
            // Start 10 with a relative end of 5 gives an end of 15 and a change of 5. The change
            // is kept so that incremental loops can go on past the end.
            _change.v[i] = _endAbs.v[i] - _start.v[i];
        }
        return;
    case TrackKind::Slerp:
        if (!_fromSet) _start = Read();
        _endAbs = _relative ? TweenTraits<Quat>::Pack(AsQuat(_start) * AsQuat(_end)) : _end;
        return;
    case TrackKind::EulerShortest:
    case TrackKind::EulerFull:
        if (!_fromSet) _start = TweenTraits<Vec3>::Pack(AsQuat(Read()).EulerAngles());
        for (int i = 0; i < 3; ++i) {
            _endAbs.v[i] = _relative ? _start.v[i] + _end.v[i] : _end.v[i];
            double diff = _endAbs.v[i] - _start.v[i];
            // From 350 to 10 the difference is -340. The shortest form turns it into +20 and runs
            // on through 360, while the full form goes back the whole 340.
            _change.v[i] = _kind == TrackKind::EulerShortest ? Wrap180(diff) : diff;
        }
        return;
    case TrackKind::EulerAdd:
    case TrackKind::Punch:
    case TrackKind::Shake:
        // For these kinds the end is an offset or strength that Apply uses directly, so only the
        // start is captured, and it is read from the target.
        _start = Read();
        return;
    case TrackKind::Path: {
        if (!_fromSet) _start = Read();
        // The start becomes point 0, so n way points give n segments. Each call inserts one, so a
        // path should be captured once per SetPath.
        _points.insert(_points.begin(), AsVec3(_start));
        _lengths.clear();
        _totalLength = 0;
        for (size_t seg = 0; seg + 1 < _points.size(); ++seg) {
            float length = 0;
            Vec3 prev = _points[seg];
            for (int s = 1; s <= PATH_SAMPLES; ++s) {
                Vec3 p = SegmentPoint(seg, float(s) / PATH_SAMPLES);
                length += Vec3::Distance(prev, p);
                prev = p;
            }
            _lengths.push_back(length);
            _totalLength += length;
        }
        return;
    }
    }
}

TweenValue TweenTrack::LerpValue(double eased, int loop, int components) const {
    // Returning the stored ends avoids rounding error at the last step. It also lands shortest-way
    // angles on the end as given: 10 rather than 370.
    if (loop == 0 && eased == 1.0) return _endAbs;
    if (loop == 0 && eased == 0.0) return _start;
    TweenValue out{};
    // Eased values outside 0..1 overshoot on purpose of the formula, and whole loops add up: start
    // 10, change 5, loop 2 and eased 0.5 give 22.5.
    for (int i = 0; i < components; ++i)
        out.v[i] = _start.v[i] + _change.v[i] * (loop + eased);
    return out;
}

// Spends progress by measured length, so long segments take longer than short ones. Progress
// outside 0..1 stops at the end points.
Vec3 TweenTrack::PathPoint(double eased) const {
    if (_points.empty()) return {};
    const size_t segments = _points.size() - 1;
    if (segments == 0 || eased <= 0) return _points.front();
    if (eased >= 1) return _points.back();
    size_t seg = 0;
    float local = 0;
    if (_totalLength > 0) {
        float u = float(eased) * _totalLength;
        // With lengths 3 and 1, eased 0.875 gives u = 3.5; the first segment takes 3, leaving 0.5,
        // the middle of the second. The last segment is never stepped past, and the clamp absorbs
        // rounding.
        while (seg + 1 < segments && u > _lengths[seg])
            u -= _lengths[seg++];
        local = _lengths[seg] > 0 ? std::clamp(u / _lengths[seg], 0.0f, 1.0f) : 1.0f;
    } else {
        // With no measurable length, progress is shared equally: 0.5 over three segments is the
        // middle of the second.
        float u = float(eased) * float(segments);
        seg = std::min(size_t(u), segments - 1);
        local = u - float(seg);
    }
    return SegmentPoint(seg, local);
}

Vec3 TweenTrack::SegmentPoint(size_t seg, float local) const {
    // Past either end the curve continues straight, mirroring the neighbour point.
    const size_t last = _points.size() - 1;
    // Needs at least two points. With just 0 and 10 the neighbours become -10 and 20, which makes
    // the curve a straight line.
    Vec3 p0 = seg == 0 ? _points[0] * 2 - _points[1] : _points[seg - 1];
    Vec3 p3 = seg + 1 >= last ? _points[last] * 2 - _points[last - 1] : _points[seg + 2];
    return CatmullRom(p0, _points[seg], _points[seg + 1], p3, local);
}

Vec3 TweenTrack::ShakePoint(int index, int count) const {
    // Zero offset at both ends makes the shake leave from and return to the start value.
    if (index <= 0 || index >= count) return {};
    // Each axis swings to alternating sides, mixed with noise by the randomness (180: fully random).
    const float mix = _randomness / 180.0f;
    const float side = index % 2 ? 1.0f : -1.0f;
    const float size = _fadeOut ? 1.0f - float(index) / float(count) : 1.0f;
    const Vec3 strength = AsVec3(_end);
    float d[3];
    for (uint32_t axis = 0; axis < 3; ++axis) {
        // Index 0 is free for choosing each axis's first side, because the swings themselves begin
        // at index 1.
        float base = Noise(_seed, 0, axis) < 0 ? -side : side;
        // At randomness 90 the mix is half and half: side 1 with noise -0.4 gives 0.3, before the
        // fade.
        d[axis] = (base * (1 - mix) + Noise(_seed, uint32_t(index), axis) * mix) * size;
    }
    return {strength.x * d[0], strength.y * d[1], strength.z * d[2]};
}

void TweenTrack::Apply(double eased, int loop) {
    switch (_kind) {
    case TrackKind::None:
        return;
    case TrackKind::Lerp: {
        // Components per accessor type, in the same order as the variant alternatives.
        static constexpr int COMPONENTS[] = {0, 1, 1, 2, 3, 4, 4};
        Write(LerpValue(eased, loop, COMPONENTS[_accessors.index()]));
        return;
    }
    case TrackKind::Slerp:
        if (eased == 1.0)
            Write(_endAbs);
        else if (eased == 0.0)
            Write(_start);
        else
            Write(TweenTraits<Quat>::Pack(Quat::Slerp(AsQuat(_start), AsQuat(_endAbs), float(eased))));
        return;
    case TrackKind::EulerShortest:
    case TrackKind::EulerFull: {
        TweenValue euler = LerpValue(eased, loop, 3);
        Write(TweenTraits<Quat>::Pack(Quat::Euler(AsVec3(euler))));
        return;
    }
    case TrackKind::EulerAdd:
        // Angles are scaled before conversion, so turns beyond 180 degrees survive: 90 at loop 1
        // and eased 0.5 is 135.
        Write(TweenTraits<Quat>::Pack(AsQuat(_start) * Quat::Euler(AsVec3(_end) * float(loop + eased))));
        return;
    case TrackKind::Path:
        Write(TweenTraits<Vec3>::Pack(PathPoint(eased)));
        return;
    case TrackKind::Punch: {
        const double t = std::clamp(eased, 0.0, 1.0);
        // Vibrato counts half waves: 10 means five swings forward and five back. Elasticity scales
        // only the backward ones, so 0 keeps the value from passing behind the start.
        double wave = std::sin(t * _vibrato * 3.14159265358979323846);
        if (wave < 0) wave *= _elasticity;
        wave *= 1 - t;
        TweenValue out = _start;
        for (int i = 0; i < 3; ++i)
            out.v[i] += _end.v[i] * wave;
        Write(out);
        return;
    }
    case TrackKind::Shake: {
        const double t = std::clamp(eased, 0.0, 1.0);
        // Two intervals are the least that leave an inner point; with one, both ends would be zero
        // and nothing would move.
        const int count = std::max(2, _vibrato);
        const double x = t * count;
        // At t = 1 x equals count, so the cap keeps the last interval and the blend reaches its
        // zero end point.
        const int k = std::min(int(x), count - 1);
        const Vec3 offset = Vec3::Lerp(ShakePoint(k, count), ShakePoint(k + 1, count), float(x - k));
        TweenValue out = _start;
        out.v[0] += offset.x;
        out.v[1] += offset.y;
        out.v[2] += offset.z;
        Write(out);
        return;
    }
    }
}

} // namespace eng
