/*
 * Plays the inherited click effect unless the template flag silences it.
 */
#include "ui/UI_NoPressButton.h"

void UI_NoPressButton::OnButtonEffect() {
    if (!noSFX) UI_Button::OnButtonEffect();
}
