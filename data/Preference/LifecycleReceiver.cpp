/*
 * Turns loss of focus into a save, and destruction into the cancelling of the receiver's life
 * token.
 */
#include "data/Preference/LifecycleReceiver.h"

#include "data/Preference/Prefs.h"

namespace Halvmark::Preference {

void PreferenceController::LifecycleReceiver::OnApplicationFocus(bool focused) {
    if (focused) return;
    // Listeners are called before SaveAll starts.
    Prefs::RaiseOnPreviousSaveAction();
    PreferenceController::SaveAll(false);
}

void PreferenceController::LifecycleReceiver::OnDestroy() {
    _life.Cancel();
}

} // namespace Halvmark::Preference
