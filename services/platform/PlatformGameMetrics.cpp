/*
 * Finds the start-up asset on each call and forwards to it, keeping no state between calls.
 */
#include "services/platform/PlatformGameMetrics.h"

#include "services/platform/PlatformGameMetricsSO.h"

bool PlatformGameMetrics::Initialized() {
    auto asset = PlatformSingletonSO<PlatformGameMetricsSO>::Find();
    return asset && asset->Initialized();
}

void PlatformGameMetrics::Initialize(std::function<void()> onInitializeComplete) {
    auto asset = PlatformSingletonSO<PlatformGameMetricsSO>::Ref();
    if (!asset) {
        eng::Log::ErrorF("{} 인스턴스를 찾거나 생성할 수 없습니다.", PlatformGameMetricsSO::TYPE_NAME);
        // The callback is dropped without being called, so the log is the only signal.
        return;
    }
    asset->Initialize(std::move(onInitializeComplete));
}
