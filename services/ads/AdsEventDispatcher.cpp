/*
 * Passes the component's per-frame update on to the ad layer's static UpdateProcess.
 */
#include "services/ads/AdsEventDispatcher.h"

#include "services/ads/ADS.h"

void AdsEventDispatcher::Update() {
    ADS::UpdateProcess();
}
