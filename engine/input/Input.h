#pragma once
/// Static facade over the current engine's input: fingers (mouse left button or touches), pointer state,
/// touch slots (with the wheel's synthetic pinch), text and editing keys, and an injection queue; everything
/// is applied in order at the engine's input phase.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Event.h"

union SDL_Event;

namespace eng {

class Engine;

/// A finger while it is down: the index stays the same from down to up.
struct Finger {
    int index = 0;
    Vec2 position;
    Vec2 startPosition;
    /// The mouse's left button rather than a touch.
    bool isMouse = false;
};

/// One touch-screen slot (the mouse is not a touch).
struct TouchSlot {
    bool pressed = false;
    Vec2 position;
};

/// A pointer transition of the current frame, in the order it happened (UI dispatch replays these).
struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up };
    Kind kind = Kind::Down;
    /// The finger index, or Input::RIGHT_BUTTON_POINTER.
    int pointerId = 0;
    /// 0: left button or touch, 1: right button.
    int button = 0;
    Vec2 position;
};

/// Keys a text field reacts to (typed characters arrive as text).
enum class EditKey : uint8_t { Backspace, Enter };

class Input {
public:
    static constexpr int MAX_TOUCH_SLOTS = 10;
    /// The wheel's pinch: two touch slots this far apart at its start, changed by this much per notch (up
    /// spreads), held until this long after the last notch.
    static constexpr float WHEEL_PINCH_START_DISTANCE = 200;
    static constexpr float WHEEL_PINCH_STEP = 40;
    static constexpr double WHEEL_PINCH_HOLD_SECONDS = 0.25;
    /// Pointer id of the mouse's right button in pointer events.
    static constexpr int RIGHT_BUTTON_POINTER = -2;

    /// Binds input to this engine: clears all state and applies queued input at each input phase from now on.
    /// Calling it again for the same engine does nothing.
    static void Install(Engine& engine);
    static bool IsInstalledFor(const Engine& engine);

    /// Finger callbacks (index, pixel position) fire only while tracking is on; off by default.
    static void SetFingerTracking(bool on);
    static bool FingerTracking();
    static Event<int, Vec2>& FingerDown();
    static Event<int, Vec2>& FingerMove();
    static Event<int, Vec2>& FingerUp();
    /// Off: while one finger is down, other touches report nothing (no finger, callbacks or pointer events).
    static void SetMultiTouch(bool on);
    static bool MultiTouch();
    /// Fingers now down, in index order.
    static const std::vector<Finger>& Fingers();
    /// Null when no finger has this index.
    static const Finger* GetFinger(int index);

    /// The mouse position, or the last touch that moved.
    static Vec2 PointerPosition();
    /// Left button or a touch held (the wheel's pinch is no press).
    static bool PointerPressed();
    static bool RightButtonPressed();
    /// Wheel notches of this frame (y up is away from the user).
    static Vec2 ScrollDelta();

    static int TouchSlotCount() { return MAX_TOUCH_SLOTS; }
    /// An unpressed slot for indices out of range. Each wheel notch starts or extends a synthetic pinch on
    /// slots 0 and 1 centred on the mouse; it shows only here (no fingers, pointer events or press), lasts
    /// at least two frames and ends once WHEEL_PINCH_HOLD_SECONDS of unscaled time pass without a notch.
    static TouchSlot GetTouchSlot(int slot);
    static int ActiveTouchCount();
    /// The wheel's pinch holds slots 0 and 1.
    static bool WheelPinchActive();

    static const std::vector<PointerEvent>& FramePointerEvents();
    /// Text typed this frame.
    static const std::string& FrameText();
    static Event<const std::string&>& TextInput();
    /// Editing keys pressed this frame, in order.
    static const std::vector<EditKey>& FrameKeys();
    /// Text being composed by an input method (Korean syllables before they are committed), or empty.
    static const std::string& Composition();
    /// A text field wants keyboard text: the window turns its text input (and input method) on and places
    /// the candidate window at rect (screen pixels). Off by default.
    static void SetTextInputActive(bool on, Rect rect = {});
    static bool TextInputActive();
    static Rect TextInputRect();

    /// Headless injection, applied in call order at the next input phase. touchId is any id the caller picks
    /// to tell simultaneous touches apart; positions are pixels, origin bottom-left.
    static void InjectTouchDown(int touchId, Vec2 position);
    static void InjectTouchMove(int touchId, Vec2 position);
    static void InjectTouchUp(int touchId, Vec2 position);
    static void InjectMouseMove(Vec2 position);
    /// button 0 left, 1 right; moves the mouse to position first.
    static void InjectMouseButton(int button, bool down, Vec2 position);
    static void InjectWheel(Vec2 notches);
    static void InjectText(std::string text);
    static void InjectKey(EditKey key);
    /// Replaces the text being composed (empty ends the composition).
    static void InjectComposition(std::string text);

    /// Queues an SDL event for the next input phase. Window coordinates are multiplied by scaleToPixels and
    /// flipped to y up with the window height in pixels. Touches come normalised to the window: they need its
    /// pixel width too (0 assumes a 9:16 portrait window). With a viewport (output pixels, y up; empty: the
    /// whole window) positions are relative to it, and a press outside it (on the bars) is dropped.
    static void HandleSdlEvent(const SDL_Event& event, float scaleToPixels, int windowHeightPixels,
                               int windowWidthPixels = 0, const Rect& viewport = {});

    /// Applies queued input now (the installed phase handler calls this; tests without an engine may too).
    static void ProcessQueued();
    /// Runs at the start of each input phase, once the per-frame state is cleared, and after each queued
    /// input is applied: the action maps follow the pointer state here. Reset leaves it in place.
    static void SetActionHook(std::function<void()> hook);
    /// Drops all fingers, queued input and callbacks.
    static void Reset();

private:
    friend class InputEngineLink;
    enum class Source : uint8_t { Mouse, SdlTouch, InjectedTouch };
    enum class RawKind : uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        MouseMove,
        MouseButton,
        Wheel,
        Text,
        Key,
        Composition
    };
    struct Raw {
        Raw(RawKind k, Source s = Source::Mouse, int64_t i = 0, Vec2 p = {})
            : kind(k), source(s), id(i), position(p) {}
        RawKind kind;
        Source source = Source::Mouse;
        int64_t id = 0;
        Vec2 position;
        int button = 0;
        bool down = false;
        EditKey key = EditKey::Backspace;
        std::string text;
    };
    static std::vector<Raw>& Pending();
    static void Queue(Raw raw);
    static void Apply(const Raw& raw);
    static void ContactDown(Source source, int64_t id, Vec2 position);
    static void ContactMove(Source source, int64_t id, Vec2 position);
    static void ContactUp(Source source, int64_t id, Vec2 position);
    static void WheelNotches(float notches);
    static void UpdateWheelPinch();
    static void Uninstall();
};

} // namespace eng
