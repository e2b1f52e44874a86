#pragma once
/// Calls code for chosen pointer events of its object; only the kinds it has entries for are claimed, so
/// other events still reach handlers above.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IPointerEventFilter {
public:
    struct Entry {
        PointerEventKind eventId = PointerEventKind::Click;
        Event<PointerEventData&> callback;
    };

    /// The entries, in order; code may clear and refill them at any time.
    std::vector<Entry>& Triggers() { return _entries; }
    /// Appends an entry with one listener.
    void Add(PointerEventKind kind, std::function<void(PointerEventData&)> fn);

    bool HandlesPointerEvent(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& d) override { Fire(PointerEventKind::Down, d); }
    void OnPointerUp(PointerEventData& d) override { Fire(PointerEventKind::Up, d); }
    void OnPointerClick(PointerEventData& d) override { Fire(PointerEventKind::Click, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override {
        Fire(PointerEventKind::InitializePotentialDrag, d);
    }
    void OnBeginDrag(PointerEventData& d) override { Fire(PointerEventKind::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Fire(PointerEventKind::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Fire(PointerEventKind::EndDrag, d); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Fire(PointerEventKind kind, PointerEventData& data);
    std::vector<Entry> _entries;
};

} // namespace eng
