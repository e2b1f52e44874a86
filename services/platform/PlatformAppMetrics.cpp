/*
 * Finds the start-up asset on each call and forwards to it, keeping no state between calls.
 */
#include "services/platform/PlatformAppMetrics.h"

#include "services/platform/PlatformAppMetricsSO.h"

bool PlatformAppMetrics::Initialized() {
    auto asset = PlatformSingletonSO<PlatformAppMetricsSO>::Find();
    return asset && asset->Initialized();
}

void PlatformAppMetrics::Initialize(std::function<void()> onInitializeComplete) {
    auto asset = PlatformSingletonSO<PlatformAppMetricsSO>::Ref();
    if (!asset) {
        eng::Log::ErrorF("{} 인스턴스를 찾거나 생성할 수 없습니다.", PlatformAppMetricsSO::TYPE_NAME);
        // The callback is dropped without being called, so the log is the only signal.
        return;
    }
    asset->Initialize(std::move(onInitializeComplete));
}
