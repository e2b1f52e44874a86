#pragma once
/// The value side of a tween: reads and writes its target and computes the value at an eased progress.
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/base/Math.h"
#include "engine/tween/TweenValue.h"

namespace eng {

/// How a value tween moves from its start to its end.
enum class TrackKind : uint8_t {
    None,          // no value (delayed calls)
    Lerp,          // component-wise between start and end
    Slerp,         // quaternion rotation along the shortest arc
    EulerShortest, // Euler angles, each axis taking the short way round
    EulerFull,     // Euler angles, the whole difference (720 turns twice)
    EulerAdd,      // Euler angles added about the start rotation's own axes
    Path,          // Catmull-Rom curve from the start through way points
    Punch,         // swings toward start + punch and settles back at the start
    Shake,         // random offsets of decreasing size, back at the start
};

template <class T> struct TweenAccessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

using TweenAccessors =
    std::variant<std::monostate, TweenAccessor<float>, TweenAccessor<int64_t>, TweenAccessor<Vec2>,
                 TweenAccessor<Vec3>, TweenAccessor<Color>, TweenAccessor<Quat>>;

class TweenTrack {
public:
    /// Drops the accessors and values; keeps vector capacity for reuse.
    void Clear();
    void Setup(TrackKind kind, TweenAccessors accessors, const TweenValue& end);
    /// Way points for a Path track (the start is added in front when the tween starts).
    void SetPath(std::vector<Vec3> points);
    /// Punch and shake shape: swings, punch elasticity (0..1), shake randomness in degrees (0..180).
    void SetOscillation(int vibrato, float elasticity, float randomness, bool fadeOut, uint32_t seed);
    void SetRelative(bool relative) { _relative = relative; }

    /// The kind a From value must have; None when this track takes no From value.
    TweenValueKind FromKind() const;
    /// Sets the start value (absolute, or relative to the current one) and jumps the target there now.
    bool SetFrom(TweenValueKind kind, const TweenValue& from, bool relative);

    /// Reads the start value (unless a From value was given) and resolves the end.
    void Capture();
    /// Writes the value at eased progress `eased` of loop `loop` (loop > 0 only for incremental loops).
    void Apply(double eased, int loop);

private:
    TweenValueKind AccessorKind() const;
    TweenValue Read() const;
    void Write(const TweenValue& value) const;
    TweenValue LerpValue(double eased, int loop, int components) const;
    Vec3 PathPoint(double eased) const;
    Vec3 SegmentPoint(size_t segment, float local) const;
    Vec3 ShakePoint(int index, int count) const;

    TrackKind _kind = TrackKind::None;
    TweenAccessors _accessors;
    TweenValue _end{};    // as given: absolute, relative, punch or strength
    TweenValue _start{};  // captured or From
    TweenValue _endAbs{}; // resolved end
    TweenValue _change{};
    bool _relative = false;
    bool _fromSet = false;
    std::vector<Vec3> _points;
    std::vector<float> _lengths;
    float _totalLength = 0;
    int _vibrato = 10;
    float _elasticity = 1;
    float _randomness = 90;
    bool _fadeOut = true;
    uint32_t _seed = 0;
};

} // namespace eng
