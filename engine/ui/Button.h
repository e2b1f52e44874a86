#pragma once
/// A pressable widget: a click (left button or touch released over the button that took the press) raises
/// OnClick when it is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button final : public Selectable, public IPointerClickHandler {
public:
    /// Listeners by identity (see Event).
    Event<>& OnClick() { return _onClick; }
    void RemoveAllListeners() { _onClick.Clear(); }

    void OnPointerClick(PointerEventData& data) override;

private:
    Event<> _onClick;
};

} // namespace eng
