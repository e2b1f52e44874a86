#pragma once
/// Whether anything visible may have changed since the last drawn frame, so the frame loop can skip drawing.
/// Placement, activation and component changes, the setters of what is drawn, input and window events mark
/// it. Marks made while an ambient animation steps (a looping tween, a looping effect) ask only for a frame
/// at the ambient rate; every other mark asks for the next frame. Main thread only.
namespace eng {

class Redraw {
public:
    /// Frames a second that ambient animations are drawn at.
    static constexpr double AMBIENT_RATE = 30;

    static void Mark() {
        if (_ambientDepth > 0)
            _ambient = true;
        else
            _now = true;
    }
    static void MarkAmbient() { _ambient = true; }
    /// A mark asks for the next frame.
    static bool Immediate() { return _now; }
    /// Only ambient marks since the last drawn frame.
    static bool AmbientOnly() { return !_now && _ambient; }
    static bool Any() { return _now || _ambient; }
    /// The frame loop drew: marks start over.
    static void Clear() { _now = _ambient = false; }

    /// Marks made while one lives count as ambient.
    class AmbientScope {
    public:
        AmbientScope() { ++_ambientDepth; }
        ~AmbientScope() { --_ambientDepth; }
        AmbientScope(const AmbientScope&) = delete;
        AmbientScope& operator=(const AmbientScope&) = delete;
    };

private:
    static inline bool _now = true;
    static inline bool _ambient = false;
    static inline int _ambientDepth = 0;
};

} // namespace eng
