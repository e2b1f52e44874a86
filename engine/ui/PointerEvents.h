#pragma once
/// Pointer event data and the handler interfaces any component can implement to receive UI pointer events.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"

namespace eng {

enum class PointerEventKind : uint8_t { Down, Up, Click, InitializePotentialDrag, BeginDrag, Drag, EndDrag };

/// One pointer's state as the event system tracks it from press to release.
struct PointerEventData {
    /// The finger index, or Input::RIGHT_BUTTON_POINTER.
    int pointerId = 0;
    /// 0: left button or touch, 1: right button.
    int button = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position;
    /// Movement since the previous event of this pointer.
    Vec2 delta;
    Vec2 pressPosition;
    /// Unscaled time of this event and of the last click.
    double time = 0;
    double clickTime = 0;
    int clickCount = 0;
    bool dragging = false;
    /// False once a drag started: the release then clicks nothing.
    bool eligibleForClick = false;
    /// What the pointer hit at the press and now.
    WeakRef<GameObject> pressRaycast;
    WeakRef<GameObject> currentRaycast;
    /// The object that took the press (gets up and click), and the one that takes the drag.
    WeakRef<GameObject> pointerPress;
    WeakRef<GameObject> pointerDrag;

    GameObject* PointerPress() const { return pointerPress.Get(); }
    GameObject* PointerDrag() const { return pointerDrag.Get(); }
    GameObject* PressRaycast() const { return pressRaycast.Get(); }
    GameObject* CurrentRaycast() const { return currentRaycast.Get(); }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

/// Told at the press when this object would take a drag (scroll views stop their motion).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

/// Lets a component that implements many handler interfaces claim only some kinds (an event trigger with
/// entries for a few of them); without it, implementing an interface claims the kind.
class IPointerEventFilter {
public:
    virtual ~IPointerEventFilter() = default;
    virtual bool HandlesPointerEvent(PointerEventKind kind) const = 0;
};

} // namespace eng
