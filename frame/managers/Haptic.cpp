#include "frame/managers/Haptic.h"

#include "engine/base/KeyValueStore.h"
#include "sdk/Sdk.h"

namespace {

bool ReadSwitch() {
    return eng::KeyValueStore::GetInt(Haptic::HAPTIC_KEY, 1) == 1;
}

} // namespace

void Haptic::Initialize() {
    // The vibration service has no start-up call of its own: it is ready once the stand-ins exist.
    _using = ReadSwitch();
    _initialized = true;
}

bool Haptic::Using() {
    if (!_initialized) _using = ReadSwitch();
    return _using;
}

void Haptic::SetUsing(bool on) {
    _using = on;
    eng::KeyValueStore::SetInt(HAPTIC_KEY, on ? 1 : 0);
    eng::KeyValueStore::Save();
}

void Haptic::Weak() {
    Vibrate(WEAK_MS);
}
void Haptic::Soft() {
    Vibrate(SOFT_MS);
}
void Haptic::Medium() {
    Vibrate(MEDIUM_MS);
}
void Haptic::Hard() {
    Vibrate(HARD_MS);
}

void Haptic::Vibrate(int milliseconds) {
    if (Using()) sdk::Sdk::Vibration().Vibrate(milliseconds);
}

void Haptic::ResetForTests() {
    _initialized = false;
    _using = false;
}
