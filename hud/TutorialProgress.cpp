/*
 * Keeps tutorial steps as boolean flags in the saved preferences and ties a tutorial's callbacks
 * and routines to its lifetime. A missing record reads as not done and level not reached.
 */
#include "hud/TutorialProgress.h"

#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "hud/TutorialFocus.h"

namespace {

constexpr const char* INTRO_TYPE = "intro";

SimplePrefs* Simple() {
    return Prefs::TryGet<SimplePrefs>();
}

} // namespace

bool TutorialProgress::IsCompleted(std::string_view prefix, std::string_view key) {
    SimplePrefs* prefs = Simple();
    return prefs && prefs->Get(std::string(prefix) + std::string(key), false);
}

void TutorialProgress::SetCompleted(std::string_view prefix, std::string_view key) {
    if (SimplePrefs* prefs = Simple()) prefs->Set(std::string(prefix) + std::string(key), true);
}

bool TutorialProgress::IsLevelReached(uint32_t level) {
    PlayPrefs* play = Prefs::TryGet<PlayPrefs>();
    return play && play->Level().Value() >= level;
}

void TutorialProgress::Complete(std::string_view prefix, const std::string& key,
                                const KeyNumbers& stepNumbers) {
    // The flag is set for every step; one without a number just goes unreported.
    SetCompleted(prefix, key);
    if (auto it = stepNumbers.find(key); it != stepNumbers.end())
        TutorialFocus::StepComplete(it->second, key, INTRO_TYPE, false);
}

std::function<void()> TutorialLifetime::Guarded(std::function<void()> call) const {
    // Holds the marker weakly, so that a callback kept by a popup does not itself count the
    // tutorial as alive.
    return [alive = std::weak_ptr<int>(_alive), call = std::move(call)] {
        if (alive.lock() && call) call();
    };
}

bool TutorialLifetime::End() {
    if (!_alive) return false;
    // Dropped before the cancel, so that a guarded call set off by the cancelling already does
    // nothing.
    _alive.reset();
    _routines.Cancel();
    return true;
}
