/*
 * Guards the start of the store with one process-wide flag, so PreferenceController is initialised
 * once until ResetForTests clears it.
 */
#include "data/Preference/Prefs.h"

#include "engine/base/Log.h"

namespace Halvmark::Preference {

namespace {

bool g_isInitialized = false;

} // namespace

void Prefs::Initialize(std::shared_ptr<const PreferenceSettingSO> preferenceSetting) {
    if (g_isInitialized) {
        eng::Log::Warning("PreferenceService is already initialized.");
        return;
    }
    PreferenceController::Initialize(std::move(preferenceSetting));
    // Set last, so an exception from the controller leaves the store not initialised.
    g_isInitialized = true;
}

bool Prefs::Initialized() {
    return g_isInitialized;
}

eng::Event<>& Prefs::OnPreviousSaveAction() {
    // Built on first use, so it exists whenever a handler subscribes.
    static eng::Event<> event;
    return event;
}

void Prefs::RaiseOnPreviousSaveAction() {
    OnPreviousSaveAction().Raise();
}

void Prefs::ResetForTests() {
    PreferenceController::ResetForTests();
    OnPreviousSaveAction().Clear();
    g_isInitialized = false;
}

} // namespace Halvmark::Preference
