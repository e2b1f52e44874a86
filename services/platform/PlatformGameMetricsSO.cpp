/*
 * Supplies the game-metrics parts of a start whose routine lives in PlatformStartupSO. Initialize
 * passes the callback to StartRoutine, and LaunchSdk builds the object, waits a frame and makes
 * the start call. No settings are read from the asset on the way.
 */
#include "services/platform/PlatformGameMetricsSO.h"

#include <stdexcept>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "sdk/Sdk.h"
#include "services/platform/GameMetricsSdkComponent.h"

bool PlatformGameMetricsSO::Initialized() const {
    return SdkStarted();
}

bool PlatformGameMetricsSO::SdkStarted() {
    return sdk::Sdk::GameMetrics().IsInitialized();
}

void PlatformGameMetricsSO::Initialize(std::function<void()> onInitializeComplete) {
    if (_isInitialized) return;
    StartRoutine(std::move(onInitializeComplete), "PlatformGameMetrics start");
}

eng::Task<bool> PlatformGameMetricsSO::LaunchSdk(std::weak_ptr<PlatformGameMetricsSO>) {
    GameMetricsSdkComponent::RegisterType();
    eng::GameObject* instance = InstantiateTemplate(TEMPLATE_PATH, std::string("[Platform] ") + SDK_NAME);
    if (!instance) co_return false;
    // Held weakly because the object can be destroyed during the frame wait below; a raw pointer
    // would then dangle.
    eng::WeakRef<GameMetricsSdkComponent> component = instance->GetComponent<GameMetricsSdkComponent>();
    if (!component) {
        eng::Log::ErrorF("{} 컴포넌트를 찾을 수 없습니다.", GameMetricsSdkComponent::TYPE_NAME);
        co_return false;
    }
    co_await eng::NextFrame();
    GameMetricsSdkComponent* sdkObject = component.Get();
    // Losing the object during the wait leaves the coroutine as an exception, while a missing
    // object or component returns false.
    if (!sdkObject) throw std::runtime_error("the SDK object was destroyed");
    sdkObject->StartSdk();
    co_return true;
}

std::shared_ptr<PlatformGameMetricsSO> PlatformGameMetricsSO::Create() {
    return std::make_shared<PlatformGameMetricsSO>();
}

void PlatformGameMetricsSO::RegisterType() {
    if (!eng::SettingsTypes::IsRegistered(TYPE_NAME))
        eng::SettingsTypes::Register<PlatformGameMetricsSO>(TYPE_NAME,
                                                            [](PlatformGameMetricsSO&, const eng::Json&) {});
}

std::shared_ptr<PlatformGameMetricsSO> PlatformGameMetricsSO::LoadShipped() {
    RegisterType();
    auto asset = eng::Resources::Load<PlatformGameMetricsSO>(PATH);
    if (asset) asset->Enable();
    return asset;
}
