/*
 * Forwards Update to ADS::UpdateProcess and keeps no state of its own.
 */
#include "services/AdsEventDispatcher.h"

#include "services/ADS.h"

void AdsEventDispatcher::Update() {
    ADS::UpdateProcess();
}
