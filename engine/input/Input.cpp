/*
 * Turns queued raw input into fingers, touch slots, pointer events and text for the frame. SDL
 * events and the Inject calls only append to one queue; the handler that Install adds to the
 * engine's input phase empties the last frame's lists, applies the queue in order and then steps
 * the wheel's pinch gesture. A contact ties a held touch or left mouse button, known by source and
 * id, to its finger and slot. All of it is static state serving one engine at a time, so
 * installing for another engine starts over.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

/// Hidden persistent object that ties the input state to its engine: the engine's shutdown destroys it.
class InputEngineLink final : public Component {
protected:
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
};

namespace {

// Finger and slot are kept as numbers because the finger list shifts as fingers come and go. The
// source is part of the key, so an injected touch with id 0 and the mouse, also id 0, stay apart.
struct Contact {
    uint8_t source;
    int64_t id;
    int finger; // -1: ignored while multi-touch is off
    int slot;   // -1: the mouse, or no free slot
};

/// The wheel's synthetic two-finger gesture on touch slots 0 and 1.
struct WheelPinch {
    bool active = false;
    int64_t startFrame = 0;
    /// The last frame the distance changed: the slots are released only in a later frame, so a reader
    /// always sees the change.
    int64_t changeFrame = 0;
    // In unscaled seconds, so the gesture also ends while the game's time scale is 0.
    double endTime = 0;
    float distance = 0;
    /// Notches of the gesture's first frame, applied from its second (its first only arms a pinch reader).
    float pending = 0;
};

/// The closest the wheel's two slots come.
constexpr float WHEEL_PINCH_MIN_DISTANCE = 20;

struct State {
    // The pointer alone cannot tell whether its engine still exists; link answers that, so the two
    // are checked together.
    Engine* engine = nullptr;
    WeakRef<Component> link;
    int handlerId = 0;

    // Gates only the three finger events; fingers, slots and frame events are kept up either way.
    bool tracking = false;
    bool multiTouch = true;
    Event<int, Vec2> fingerDown, fingerMove, fingerUp;
    Event<const std::string&> textInput;

    std::vector<Finger> fingers;
    std::vector<Contact> contacts;
    TouchSlot slots[Input::MAX_TOUCH_SLOTS];
    // Moved by the mouse alone and used as the centre of the wheel pinch, while pointerPosition
    // also follows touches.
    Vec2 mousePosition;
    Vec2 pointerPosition;
    bool leftHeld = false;
    bool rightHeld = false;
    Vec2 scroll;

    std::vector<PointerEvent> frameEvents;
    std::string frameText;
    std::vector<EditKey> frameKeys;
    std::string composition;
    bool textInputActive = false;
    Rect textInputRect;
    WheelPinch pinch;
};

State& S() {
    static State state;
    return state;
}

// The pointer goes into a vector, so adding or erasing a contact invalidates it.
Contact* FindContact(uint8_t source, int64_t id) {
    for (auto& c : S().contacts)
        if (c.source == source && c.id == id) return &c;
    return nullptr;
}

// Stops at the first gap: indices 0 and 2 give 1, while 0 and 1 give 2. This works only while the
// list stays sorted.
int LowestFreeFingerIndex() {
    int index = 0;
    for (const auto& f : S().fingers) { // sorted by index
        if (f.index != index) break;
        ++index;
    }
    return index;
}

Finger* FindFinger(int index) {
    for (auto& f : S().fingers)
        if (f.index == index) return &f;
    return nullptr;
}

} // namespace

void InputEngineLink::OnDestroy() {
    // Only the current link may uninstall; the holder of an earlier engine, destroyed after a new
    // Install, must not wipe the newer state.
    if (S().link.Get() == this) Input::Uninstall();
}

void Input::Install(Engine& engine) {
    // A repeated call for the same engine keeps its state and subscribers.
    if (IsInstalledFor(engine)) return;
    State& s = S();
    // The old engine is touched only while its link lives, since the pointer may outlast the
    // engine.
    if (s.engine && s.link.IsAlive()) s.engine->RemovePhaseHandler(s.handlerId);
    // Drops event subscribers as well, so handlers have to be added after Install.
    Reset();
    s.engine = &engine;
    s.handlerId = engine.AddPhaseHandler(FramePhase::Input, [] { ProcessQueued(); });
    GameObject* holder = GameObject::CreateIn(engine.PersistentScene(), "InputEngineLink");
    holder->SetHidden(true);
    s.link = holder->AddComponent<InputEngineLink>();
}

bool Input::IsInstalledFor(const Engine& engine) {
    return S().engine == &engine && S().link.IsAlive();
}

void Input::Uninstall() {
    State& s = S();
    if (s.engine) s.engine->RemovePhaseHandler(s.handlerId);
    Reset();
    s.engine = nullptr;
    s.link.Reset();
}

// Puts back the defaults and also drops subscribers and input still queued. The engine, its
// handler id and the link are left to the callers, and the action hook is kept.
void Input::Reset() {
    State& s = S();
    s.tracking = false;
    s.multiTouch = true;
    s.fingerDown.Clear();
    s.fingerMove.Clear();
    s.fingerUp.Clear();
    s.textInput.Clear();
    s.fingers.clear();
    s.contacts.clear();
    for (auto& slot : s.slots)
        slot = {};
    s.mousePosition = s.pointerPosition = s.scroll = {};
    s.leftHeld = s.rightHeld = false;
    s.frameEvents.clear();
    s.frameText.clear();
    s.frameKeys.clear();
    s.composition.clear();
    s.textInputActive = false;
    s.textInputRect = {};
    s.pinch = {};
    Pending().clear();
}

static std::function<void()>& ActionHook() {
    static std::function<void()> hook;
    return hook;
}

std::vector<Input::Raw>& Input::Pending() {
    static std::vector<Raw> queue;
    return queue;
}

void Input::SetFingerTracking(bool on) {
    S().tracking = on;
}
bool Input::FingerTracking() {
    return S().tracking;
}
Event<int, Vec2>& Input::FingerDown() {
    return S().fingerDown;
}
Event<int, Vec2>& Input::FingerMove() {
    return S().fingerMove;
}
Event<int, Vec2>& Input::FingerUp() {
    return S().fingerUp;
}
void Input::SetMultiTouch(bool on) {
    S().multiTouch = on;
}
bool Input::MultiTouch() {
    return S().multiTouch;
}
const std::vector<Finger>& Input::Fingers() {
    return S().fingers;
}
const Finger* Input::GetFinger(int index) {
    return FindFinger(index);
}

Vec2 Input::PointerPosition() {
    return S().pointerPosition;
}
// Counts touches that were given no finger, but neither the right button nor the wheel's pinch,
// which has no contacts.
bool Input::PointerPressed() {
    if (S().leftHeld) return true;
    for (const Contact& c : S().contacts)
        if (c.source != uint8_t(Source::Mouse)) return true;
    return false;
}
bool Input::RightButtonPressed() {
    return S().rightHeld;
}
Vec2 Input::ScrollDelta() {
    return S().scroll;
}

TouchSlot Input::GetTouchSlot(int slot) {
    if (slot < 0 || slot >= MAX_TOUCH_SLOTS) return {};
    return S().slots[slot];
}

// Includes the two slots that the wheel's pinch holds, so scrolling alone can give 2.
int Input::ActiveTouchCount() {
    int n = 0;
    for (const auto& slot : S().slots)
        n += slot.pressed ? 1 : 0;
    return n;
}

bool Input::WheelPinchActive() {
    return S().pinch.active;
}

const std::vector<PointerEvent>& Input::FramePointerEvents() {
    return S().frameEvents;
}
const std::string& Input::FrameText() {
    return S().frameText;
}
Event<const std::string&>& Input::TextInput() {
    return S().textInput;
}
const std::vector<EditKey>& Input::FrameKeys() {
    return S().frameKeys;
}
const std::string& Input::Composition() {
    return S().composition;
}
void Input::SetTextInputActive(bool on, Rect rect) {
    S().textInputActive = on;
    S().textInputRect = on ? rect : Rect{};
}
bool Input::TextInputActive() {
    return S().textInputActive;
}
Rect Input::TextInputRect() {
    return S().textInputRect;
}

void Input::Queue(Raw raw) {
    Pending().push_back(std::move(raw));
}

void Input::InjectTouchDown(int touchId, Vec2 position) {
    Queue({RawKind::TouchDown, Source::InjectedTouch, touchId, position});
}
void Input::InjectTouchMove(int touchId, Vec2 position) {
    Queue({RawKind::TouchMove, Source::InjectedTouch, touchId, position});
}
void Input::InjectTouchUp(int touchId, Vec2 position) {
    Queue({RawKind::TouchUp, Source::InjectedTouch, touchId, position});
}
void Input::InjectMouseMove(Vec2 position) {
    Queue({RawKind::MouseMove, Source::Mouse, 0, position});
}
void Input::InjectMouseButton(int button, bool down, Vec2 position) {
    Raw raw{RawKind::MouseButton, Source::Mouse, 0, position};
    raw.button = button;
    raw.down = down;
    Queue(std::move(raw));
}
void Input::InjectWheel(Vec2 notches) {
    Queue({RawKind::Wheel, Source::Mouse, 0, notches});
}
void Input::InjectText(std::string text) {
    Raw raw{RawKind::Text};
    raw.text = std::move(text);
    Queue(std::move(raw));
}
void Input::InjectKey(EditKey key) {
    Raw raw{RawKind::Key};
    raw.key = key;
    Queue(std::move(raw));
}
void Input::InjectComposition(std::string text) {
    Raw raw{RawKind::Composition};
    raw.text = std::move(text);
    Queue(std::move(raw));
}

void Input::ProcessQueued() {
    State& s = S();
    // Cleared at the start of the phase and not at its end, so the rest of the frame can read
    // these lists.
    s.frameEvents.clear();
    s.frameText.clear();
    s.frameKeys.clear();
    s.scroll = {};
    // Input queued by callbacks below waits for the next phase.
    std::vector<Raw> queue = std::move(Pending());
    // A moved-from vector has no specified content, so it is emptied explicitly.
    Pending().clear();
    // Runs once before the first item and once after each: three items give four calls, an empty
    // queue one.
    if (ActionHook()) ActionHook()();
    for (const Raw& raw : queue) {
        Apply(raw);
        if (ActionHook()) ActionHook()();
    }
    // Comes after the queue, so it sees the final mouse position, and runs without input too, so
    // that the gesture can time out.
    UpdateWheelPinch();
}

// Notches first press both slots at the starting distance, then change that distance from the next
// frame on. With notches in frame 10 alone, the change shows in frame 11 and the release can come
// in frame 12 at the earliest, once the hold time is over.
void Input::WheelNotches(float notches) {
    State& s = S();
    WheelPinch& p = s.pinch;
    if (notches == 0) return;
    const int64_t frame = Time::FrameCount();
    if (!p.active) {
        // Real touches on the two slots keep them.
        if (s.slots[0].pressed || s.slots[1].pressed) return;
        // Clears the distance, pending notches and times of the previous gesture.
        p = {};
        p.active = true;
        p.startFrame = p.changeFrame = frame;
        p.distance = WHEEL_PINCH_START_DISTANCE;
        s.slots[0].pressed = s.slots[1].pressed = true;
    }
    if (frame == p.startFrame)
        p.pending += notches * WHEEL_PINCH_STEP;
    else {
        // At distance 25, a change of -10 gives 20 rather than 15.
        p.distance = std::max(p.distance + notches * WHEEL_PINCH_STEP, WHEEL_PINCH_MIN_DISTANCE);
        p.changeFrame = frame;
    }
    // Each notch renews the hold, so steady scrolling stays one gesture.
    p.endTime = Time::UnscaledTime() + WHEEL_PINCH_HOLD_SECONDS;
}

void Input::UpdateWheelPinch() {
    State& s = S();
    WheelPinch& p = s.pinch;
    if (!p.active) return;
    const int64_t frame = Time::FrameCount();
    // Applied even if no further notch arrives, which gives a reader armed in the first frame its
    // change in distance.
    if (frame > p.startFrame && p.pending != 0) {
        p.distance = std::max(p.distance + p.pending, WHEEL_PINCH_MIN_DISTANCE);
        p.pending = 0;
        p.changeFrame = frame;
    }
    // The time alone is not enough: after a long frame it may have run out in the very frame that
    // changed the distance.
    if (frame > p.changeFrame && Time::UnscaledTime() >= p.endTime) {
        p.active = false;
        // Release keeps the last position, as ContactUp does for real touches.
        s.slots[0] = {false, s.slots[0].position};
        s.slots[1] = {false, s.slots[1].position};
        return;
    }
    // Placed anew each frame, so the pair follows the mouse: distance 100 around x = 300 gives 250
    // and 350.
    const Vec2 half{p.distance / 2, 0};
    s.slots[0].position = s.mousePosition - half;
    s.slots[1].position = s.mousePosition + half;
}

void Input::SetActionHook(std::function<void()> hook) {
    ActionHook() = std::move(hook);
}

void Input::Apply(const Raw& raw) {
    State& s = S();
    switch (raw.kind) {
    case RawKind::TouchDown:
        ContactDown(raw.source, raw.id, raw.position);
        break;
    case RawKind::TouchMove:
        ContactMove(raw.source, raw.id, raw.position);
        break;
    case RawKind::TouchUp:
        ContactUp(raw.source, raw.id, raw.position);
        break;
    case RawKind::MouseMove:
    case RawKind::MouseButton: {
        // Button items carry a position too. The move is handled before the button, so a drag
        // reaches its end point before the release and a press happens at the new place.
        if (raw.position != s.mousePosition) {
            s.mousePosition = s.pointerPosition = raw.position;
            if (s.leftHeld) ContactMove(Source::Mouse, 0, raw.position);
            if (s.rightHeld)
                s.frameEvents.push_back({PointerEvent::Kind::Move, RIGHT_BUTTON_POINTER, 1, raw.position});
        }
        if (raw.kind == RawKind::MouseMove) break;
        // Comparing with the held state drops repeats, such as a release whose press was never
        // queued.
        if (raw.button == 0 && raw.down != s.leftHeld) {
            s.leftHeld = raw.down;
            if (raw.down)
                ContactDown(Source::Mouse, 0, raw.position);
            else
                ContactUp(Source::Mouse, 0, raw.position);
        } else if (raw.button == 1 && raw.down != s.rightHeld) {
            s.rightHeld = raw.down;
            // The right button makes no contact or finger; it appears only in the frame events,
            // under its own pointer id.
            s.frameEvents.push_back({raw.down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                     RIGHT_BUTTON_POINTER, 1, raw.position});
        }
        break;
    }
    case RawKind::Wheel:
        // For wheel items, position holds notches. They add up over the frame, and only the
        // vertical part drives the pinch.
        s.scroll += raw.position;
        WheelNotches(raw.position.y);
        break;
    case RawKind::Text:
        // Committed text replaces the composition that led to it, so both are not shown together.
        s.composition.clear();
        s.frameText += raw.text;
        s.textInput.Raise(raw.text);
        break;
    case RawKind::Key:
        s.frameKeys.push_back(raw.key);
        break;
    case RawKind::Composition:
        s.composition = raw.text;
        break;
    }
}

void Input::ContactDown(Source source, int64_t id, Vec2 position) {
    State& s = S();
    // A second press for a contact already held counts as a move, so one release is enough to end
    // it.
    if (FindContact(uint8_t(source), id)) {
        ContactMove(source, id, position);
        return;
    }
    Contact c{uint8_t(source), id, -1, -1};
    if (source != Source::Mouse) {
        // Takes the lowest free slot. When all are taken the slot stays -1, yet the touch can
        // still become a finger.
        for (int i = 0; i < MAX_TOUCH_SLOTS; ++i)
            if (!s.slots[i].pressed) {
                c.slot = i;
                s.slots[i] = {true, position};
                break;
            }
    }
    s.pointerPosition = position;
    // With multi-touch off, a second contact is recorded with finger -1 and stays ignored until it
    // is lifted: if A is finger 0 and B comes later, lifting A does not promote B.
    if (s.multiTouch || s.fingers.empty()) c.finger = LowestFreeFingerIndex();
    s.contacts.push_back(c);
    if (c.finger < 0) return;
    Finger f{c.finger, position, position, source == Source::Mouse};
    // Inserts before the first higher index, which keeps the order LowestFreeFingerIndex depends
    // on.
    auto at =
        std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& o) { return o.index > f.index; });
    s.fingers.insert(at, f);
    s.frameEvents.push_back({PointerEvent::Kind::Down, c.finger, 0, position});
    // Raised last, so a handler reading the input state already finds the finger, slot and frame
    // event.
    if (s.tracking) s.fingerDown.Raise(c.finger, position);
}

void Input::ContactMove(Source source, int64_t id, Vec2 position) {
    State& s = S();
    Contact* c = FindContact(uint8_t(source), id);
    if (!c) return;
    // Slots follow the touch even when it has no finger.
    if (c->slot >= 0) s.slots[c->slot].position = position;
    s.pointerPosition = position;
    Finger* f = c->finger >= 0 ? FindFinger(c->finger) : nullptr;
    // A finger that has not moved gives no event.
    if (!f || f->position == position) return;
    f->position = position;
    // Copied before the event, since a handler may change the contacts that c points into.
    int index = c->finger;
    s.frameEvents.push_back({PointerEvent::Kind::Move, index, 0, position});
    if (s.tracking) s.fingerMove.Raise(index, position);
}

void Input::ContactUp(Source source, int64_t id, Vec2 position) {
    State& s = S();
    Contact* c = FindContact(uint8_t(source), id);
    if (!c) return;
    // Copied because the erase below invalidates c.
    Contact gone = *c;
    s.contacts.erase(s.contacts.begin() + (c - s.contacts.data()));
    if (gone.slot >= 0) s.slots[gone.slot] = {false, position};
    s.pointerPosition = position;
    if (gone.finger < 0) return;
    // Removed before the event is raised: GetFinger gives null for this index in an up handler,
    // and the next press may use the index again.
    std::erase_if(s.fingers, [&](const Finger& f) { return f.index == gone.finger; });
    s.frameEvents.push_back({PointerEvent::Kind::Up, gone.finger, 0, position});
    if (s.tracking) s.fingerUp.Raise(gone.finger, position);
}

} // namespace eng
