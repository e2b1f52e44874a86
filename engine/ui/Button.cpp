/*
 * Raises the click event for pointer button 0 while active and interactable.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Raise();
}

} // namespace eng
