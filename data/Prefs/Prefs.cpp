/*
 * Starts the records once, then plugs them into the frame's saved values and life cycles; the test
 * reset unplugs both before the records go.
 */
#include "data/Prefs/Prefs.h"

#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/PrefsFrameRecords.h"
#include "engine/base/Log.h"
#include "frame/utilities/LifeCycleStore.h"

void Prefs::Initialize() {
    if (_isInitialized) return;
    PrefSystem::Initialize();
    eng::Log::Info("pref initialize");
    _isInitialized = true;
    // The frame's saved values and periods now come from the records.
    static PrefsFrameRecords saved;
    FrameRecords::SetSaved(&saved);
    // A function, not a pointer: the record is looked up when called.
    LifeCycleStore::SetCurrent([]() -> LifeCycleStore* { return Get<DLCPrefs>(); });
}

void Prefs::ResetForTests() {
    FrameRecords::SetSaved(nullptr);
    LifeCycleStore::SetCurrent({});
    PrefSystem::ResetForTests();
    OnBeforeSave.Clear();
    _isInitialized = false;
}
