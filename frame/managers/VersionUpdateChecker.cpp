/*
 * Latches the first update verdict in static state, so later calls change nothing until the test
 * reset reopens it.
 */
#include "frame/managers/VersionUpdateChecker.h"

void VersionUpdateChecker::SetUpdate(bool force) {
    if (_isInitialized) return;
    _isInitialized = true;
    _type = force ? UpdateType::Force : UpdateType::Optional;
}

void VersionUpdateChecker::ResetForTests() {
    _version.clear();
    _isInitialized = false;
    _type = UpdateType::Optional;
}
