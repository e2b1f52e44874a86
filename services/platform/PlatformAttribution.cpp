/*
 * Finds the start-up asset on each call and forwards to it, keeping no state between calls.
 */
#include "services/platform/PlatformAttribution.h"

#include "services/platform/PlatformAttributionSO.h"

bool PlatformAttribution::Initialized() {
    auto asset = PlatformSingletonSO<PlatformAttributionSO>::Find();
    return asset && asset->Initialized();
}

void PlatformAttribution::Initialize(std::function<void()> onInitializeComplete) {
    auto asset = PlatformSingletonSO<PlatformAttributionSO>::Ref();
    if (!asset) {
        eng::Log::ErrorF("{} 인스턴스를 찾거나 생성할 수 없습니다.", PlatformAttributionSO::TYPE_NAME);
        // The callback is dropped without being called, so the log is the only signal.
        return;
    }
    asset->Initialize(std::move(onInitializeComplete));
}
