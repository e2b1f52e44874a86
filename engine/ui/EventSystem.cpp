/*
 * Routes pointer events to handler components. Each event is dispatched to Down, Move or Up, which
 * share one static State whose map holds an entry per pressed pointer from its Down to its Up.
 * Down finds the topmost graphic under the pointer and remembers the nearest press and drag
 * handlers above it; Move turns travel into a drag; Up sends the release, a possible click and the
 * end of a drag. A Move or Up without an entry is ignored.
 */
#include "engine/ui/EventSystem.h"

#include <map>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasItem.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

struct State {
    bool enabled = true;
    // References to one map entry stay valid while other pointers are added or removed, which
    // matters when handlers run in the middle of an event.
    std::map<int, PointerEventData> pointers;
    // The last click is shared by all pointers, so two taps by different fingers can form a double
    // click. A destroyed object no longer matches.
    WeakRef<GameObject> lastClicked;
    double lastClickTime = -1;
    int lastClickCount = 0;
};

State& S() {
    static State state;
    return state;
}

} // namespace

// A component without a filter claims each kind its handler interfaces cover; one with a filter
// may decline, and the search then goes on to other components and ancestors.
bool detail::ClaimsPointerEvent(Component* c, PointerEventKind kind) {
    auto* filter = c->As<IPointerEventFilter>();
    return !filter || filter->HandlesPointerEvent(kind);
}

void EventSystem::Process() {
    if (!S().enabled) return;
    for (const PointerEvent& e : Input::FramePointerEvents())
        HandlePointerEvent(e);
}

void EventSystem::HandlePointerEvent(const PointerEvent& event) {
    // Checked again per event, since a handler may switch the system off while Process is still
    // going through the frame's events.
    if (!S().enabled) return;
    switch (event.kind) {
    case PointerEvent::Kind::Down:
        Down(event);
        break;
    case PointerEvent::Kind::Move:
        Move(event);
        break;
    case PointerEvent::Kind::Up:
        Up(event);
        break;
    }
}

namespace {

/// Calls take(hit) for what is under the point, topmost first, while it returns true.
template <class F> void Raycast(Vec2 screen, F&& take) {
    for (Canvas* canvas : Canvas::DrawOrderTopFirst()) {
        const OrthoCamera* camera = canvas->ScreenCamera();
        const std::vector<CanvasItem>& items = CachedCanvasItems(*canvas);
        // Items are stored in draw order, so walking backwards meets the topmost first.
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            Graphic* g = item->graphic;
            if (!item->hittable || !g->RaycastTarget()) continue;
            if (!g->HitTest(screen, camera)) continue;
            Rect clip;
            // A masked graphic can extend beyond its mask; a point on that hidden part must not
            // count as a hit.
            if (item->clipped && MaskClip(g->GetGameObject(), camera, clip) && !clip.Contains(screen))
                continue;
            // Returning here leaves both loops, which lets RaycastTop stop at its first hit.
            if (!take(UiHit{g->GetGameObject(), g, canvas})) return;
        }
    }
}

} // namespace

std::vector<UiHit> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<UiHit> hits;
    Raycast(screen, [&](const UiHit& hit) {
        hits.push_back(hit);
        return true;
    });
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) {
    GameObject* top = nullptr;
    Raycast(screen, [&](const UiHit& hit) {
        top = hit.object;
        return false;
    });
    return top;
}

bool EventSystem::IsPointerOverUI(Vec2 screen) {
    return RaycastTop(screen) != nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerIndex) {
    const Finger* f = Input::GetFinger(fingerIndex);
    return f && IsPointerOverUI(f->position);
}

void EventSystem::SetEnabled(bool on) {
    S().enabled = on;
    // Pressed pointers are forgotten without release or end-drag calls.
    if (!on) S().pointers.clear();
}

bool EventSystem::Enabled() {
    return S().enabled;
}

const PointerEventData* EventSystem::Pointer(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : &it->second;
}

// The enabled flag is left as it is.
void EventSystem::Reset() {
    State& s = S();
    s.pointers.clear();
    s.lastClicked.Reset();
    s.lastClickTime = -1;
    s.lastClickCount = 0;
}

void EventSystem::Down(const PointerEvent& e) {
    State& s = S();
    // A second Down for a pointer still held first completes the old press through Up, so its
    // handlers get their release.
    if (s.pointers.count(e.pointerId)) Up(e);
    PointerEventData& d = s.pointers[e.pointerId];
    d = {};
    d.pointerId = e.pointerId;
    d.button = e.button;
    d.position = d.pressPosition = e.position;
    d.time = Time::UnscaledTime();
    d.eligibleForClick = true;
    GameObject* hit = RaycastTop(e.position);
    d.pressRaycast = d.currentRaycast = hit;

    // The press belongs to the nearest down handler. If there is none, the nearest click handler
    // is remembered instead, so that Up can still match objects that handle nothing but clicks.
    GameObject* press = GetEventHandler<IPointerDownHandler>(hit, PointerEventKind::Down);
    if (press)
        Execute<IPointerDownHandler>(press, PointerEventKind::Down, [&](auto& h) { h.OnPointerDown(d); });
    else
        press = GetEventHandler<IPointerClickHandler>(hit, PointerEventKind::Click);
    // Handlers may have pressed or released other pointers; look the entry up again.
    PointerEventData& data = s.pointers[e.pointerId];
    data.pointerPress = press;
    // Measured from the previous click's release to this press: released at 1.00 and pressed again
    // at 1.20 gives 0.20, below 0.3, so the count goes up by one.
    bool again = press && s.lastClicked.Get() == press && data.time - s.lastClickTime < MULTI_CLICK_TIME;
    data.clickCount = again ? s.lastClickCount + 1 : 1;
    // Holds the previous click's time until Up overwrites it with the new one.
    data.clickTime = s.lastClickTime;

    // Looked up separately from the press, so a button inside a scroll view can own the press
    // while the view owns the drag.
    GameObject* drag = GetEventHandler<IDragHandler>(hit, PointerEventKind::Drag);
    data.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(drag, PointerEventKind::InitializePotentialDrag,
                                                 [&](auto& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(const PointerEvent& e) {
    State& s = S();
    auto it = s.pointers.find(e.pointerId);
    if (it == s.pointers.end()) return;
    PointerEventData& d = it->second;
    // The delta is taken before the position is overwritten, so it covers just this step.
    d.delta = e.position - d.position;
    d.position = e.position;
    d.time = Time::UnscaledTime();
    GameObject* drag = d.PointerDrag();
    if (!drag) return;
    // Distance is from the press point, not the last move: from (100, 100) to (106, 108) is
    // exactly 10 and starts the drag. The same move then also sends OnDrag below.
    if (!d.dragging && Vec2::Distance(e.position, d.pressPosition) >= DRAG_THRESHOLD) {
        d.dragging = true;
        // Once dragged, the release no longer counts as a click.
        d.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, PointerEventKind::BeginDrag, [&](auto& h) { h.OnBeginDrag(d); });
        // A drag taken by an ancestor (a scroll view) releases the pressed child now.
        GameObject* press = d.PointerPress();
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, PointerEventKind::Up, [&](auto& h) { h.OnPointerUp(d); });
            d.pointerPress.Reset();
        }
    }
    if (d.dragging) Execute<IDragHandler>(drag, PointerEventKind::Drag, [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Up(const PointerEvent& e) {
    State& s = S();
    auto it = s.pointers.find(e.pointerId);
    if (it == s.pointers.end()) return;
    // Works on a copy with the entry already erased, so handlers see this pointer as up and may
    // start a new press with the same id.
    PointerEventData d = it->second;
    s.pointers.erase(it);
    d.delta = e.position - d.position;
    d.position = e.position;
    d.time = Time::UnscaledTime();
    GameObject* hit = RaycastTop(e.position);
    d.currentRaycast = hit;

    GameObject* press = d.PointerPress();
    if (press) Execute<IPointerUpHandler>(press, PointerEventKind::Up, [&](auto& h) { h.OnPointerUp(d); });
    // Read again because the release handler may have destroyed the pressed object.
    press = d.PointerPress();
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit, PointerEventKind::Click);
    // A click needs press and release to resolve to the same object: pressing one button and
    // letting go over another clicks neither.
    if (press && press == clickHandler && d.eligibleForClick) {
        s.lastClicked = press;
        s.lastClickTime = d.time;
        s.lastClickCount = d.clickCount;
        d.clickTime = d.time;
        Execute<IPointerClickHandler>(press, PointerEventKind::Click, [&](auto& h) { h.OnPointerClick(d); });
    }
    // The end of the drag goes to the object that began it, wherever the pointer is released, and
    // comes after the release call.
    GameObject* drag = d.PointerDrag();
    if (d.dragging && drag)
        Execute<IEndDragHandler>(drag, PointerEventKind::EndDrag, [&](auto& h) { h.OnEndDrag(d); });
}

} // namespace eng
