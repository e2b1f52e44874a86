#pragma once
/// Turns the input module's pointer events into UI events: hit testing over all canvases (topmost wins),
/// press, release, click and drag routing to the nearest handling ancestor.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Canvas;
class Graphic;
struct PointerEvent;

struct UiHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem {
public:
    /// Pixels a pressed pointer must move before a drag starts.
    static constexpr float DRAG_THRESHOLD = 10;
    /// Presses of one object closer than this count as one multi-click.
    static constexpr double MULTI_CLICK_TIME = 0.3;

    /// Replays this frame's pointer events from the input module (the UI's input phase calls it).
    static void Process();
    /// Handles one pointer event now.
    static void HandlePointerEvent(const PointerEvent& event);

    /// Everything under the screen point that takes hits, topmost first: overlay canvases by descending sort
    /// order, then camera and world canvases, and within a canvas the last drawn first.
    static std::vector<UiHit> RaycastAll(Vec2 screen);
    /// The topmost hit object, or null.
    static GameObject* RaycastTop(Vec2 screen);
    static bool IsPointerOverUI(Vec2 screen);
    /// For a finger that is down; false when there is none with this index.
    static bool IsPointerOverUI(int fingerIndex);

    /// Off: pointer events are ignored (pointers already down are dropped).
    static void SetEnabled(bool on);
    static bool Enabled();
    /// A pointer that is down, or null.
    static const PointerEventData* Pointer(int pointerId);
    /// Drops every pointer's state.
    static void Reset();

    /// The object from go upwards with an active, enabled component claiming this kind through T, or null.
    template <class T> static GameObject* GetEventHandler(GameObject* go, PointerEventKind kind);
    /// Runs fn on every active, enabled component of go claiming the kind through T; false when none did.
    template <class T, class F> static bool Execute(GameObject* go, PointerEventKind kind, F&& fn);

private:
    static void Down(const PointerEvent& e);
    static void Move(const PointerEvent& e);
    static void Up(const PointerEvent& e);
};

namespace detail {
bool ClaimsPointerEvent(Component* c, PointerEventKind kind);
}

template <class T> GameObject* EventSystem::GetEventHandler(GameObject* go, PointerEventKind kind) {
    for (GameObject* g = go; g; g = g->Parent()) {
        for (const auto& c : g->Components()) {
            if (!c->template As<T>() || c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (detail::ClaimsPointerEvent(c.get(), kind)) return g;
        }
    }
    return nullptr;
}

template <class T, class F> bool EventSystem::Execute(GameObject* go, PointerEventKind kind, F&& fn) {
    if (!go) return false;
    std::vector<WeakRef<Component>> targets;
    for (const auto& c : go->Components())
        if (c->template As<T>()) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->IsBeingDestroyed() || !c->IsActiveAndEnabled() || !detail::ClaimsPointerEvent(c, kind))
            continue;
        any = true;
        GuardedHook("pointer handler", *c, [&] { fn(*c->template As<T>()); });
    }
    return any;
}

} // namespace eng
