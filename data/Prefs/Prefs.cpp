#include "data/Prefs/Prefs.h"

#include "engine/base/Log.h"

void Prefs::Initialize() {
    if (_isInitialized) return;
    PrefSystem::Initialize();
    eng::Log::Info("pref initialize");
    _isInitialized = true;
}

void Prefs::ResetForTests() {
    PrefSystem::ResetForTests();
    OnBeforeSave.Clear();
    _isInitialized = false;
}
