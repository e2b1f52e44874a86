/*
 * Forwards the module's click sound to PlayClick of the UI services.
 */
#include "uimodule/components/SoundWrapping.h"

#include "ui/UiServices.h"

namespace uimodule {

void SoundWrapping::Click() {
    UiServices::PlayClick();
}

} // namespace uimodule
