/*
 * Finds the start-up asset on each call and forwards to it, keeping no state between calls.
 */
#include "services/platform/PlatformMediation.h"

#include "services/platform/PlatformMediationSO.h"

bool PlatformMediation::Initialized() {
    auto asset = PlatformSingletonSO<PlatformMediationSO>::Find();
    return asset && asset->Initialized();
}

void PlatformMediation::Initialize(std::function<void()> onInitializeComplete) {
    auto asset = PlatformSingletonSO<PlatformMediationSO>::Ref();
    if (!asset) {
        eng::Log::ErrorF("{} 인스턴스를 찾거나 생성할 수 없습니다.", PlatformMediationSO::TYPE_NAME);
        // The callback is dropped without being called, so the log is the only signal.
        return;
    }
    asset->Initialize(std::move(onInitializeComplete));
}
