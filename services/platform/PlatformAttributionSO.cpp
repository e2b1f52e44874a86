/*
 * Supplies the attribution-specific parts of a start whose routine lives in PlatformStartupSO.
 * Initialize hands the callback to StartRoutine; LaunchSdk builds the object from its template,
 * fills its component and makes the start call. SdkStarted exposes the SDK's own flag.
 */
#include "services/platform/PlatformAttributionSO.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/core/GameObject.h"
#include "sdk/Sdk.h"
#include "services/platform/AttributionSdkComponent.h"
#include "services/platform/PlatformSdkSettings.h"

bool PlatformAttributionSO::Initialized() const {
    return SdkStarted();
}

bool PlatformAttributionSO::SdkStarted() {
    return sdk::Sdk::Attribution().IsInitialized();
}

void PlatformAttributionSO::Initialize(std::function<void()> onInitializeComplete) {
    // Tests the asset's own flag, whereas Initialized asks the SDK, so the two can differ while a
    // start is under way.
    if (_isInitialized) {
        if (onInitializeComplete) onInitializeComplete();
        return;
    }
    StartRoutine(std::move(onInitializeComplete), "PlatformAttribution start");
}

eng::Task<bool> PlatformAttributionSO::LaunchSdk(std::weak_ptr<PlatformAttributionSO> weak) {
    auto self = weak.lock();
    if (!self) co_return false;
    // The component type has to be registered before the template that names it is built.
    AttributionSdkComponent::RegisterType();
    eng::GameObject* instance = InstantiateTemplate(TEMPLATE_PATH, std::string("[Platform] ") + SDK_NAME);
    auto* component = instance ? instance->GetComponent<AttributionSdkComponent>() : nullptr;
    // Logs only when the object exists but lacks the component; both cases return false below.
    if (instance && !component)
        eng::Log::ErrorF("{} 컴포넌트를 찾을 수 없습니다.", AttributionSdkComponent::TYPE_NAME);
    if (!component) co_return false;
    const sdk::SdkSettings& keys = PlatformSdkSettings::Current();
    // Key and secret fall back separately: with ApiKey set and ApiSecretKey empty, the key comes
    // from the asset and the secret from the SDK settings.
    component->SetApiKey(self->ApiKey.empty() ? keys.attributionApiKey : self->ApiKey);
    component->SetApiSecret(self->ApiSecretKey.empty() ? keys.attributionApiSecret : self->ApiSecretKey);
    component->SetLogEnabled(self->_isVerboseLog);
    component->SetLogLevel(self->_logLevel);
    // Comes last because StartSdk passes on the settings stored by the setters above.
    component->StartSdk();
    co_return true;
}

void PlatformAttributionSO::Read(PlatformAttributionSO& asset, const eng::Json& json) {
    // A missing key or secret becomes empty, which selects the fallback in LaunchSdk; missing
    // logging fields keep their current values.
    asset.ApiKey = eng::JsonGet<std::string>(json, "apiKey", "");
    asset.ApiSecretKey = eng::JsonGet<std::string>(json, "apiSecretKey", "");
    asset._isVerboseLog = eng::JsonGet(json, "isVerboseLog", asset._isVerboseLog);
    asset._logLevel = eng::JsonGet(json, "logLevel", asset._logLevel);
}

std::shared_ptr<PlatformAttributionSO> PlatformAttributionSO::FromJson(const eng::Json& json) {
    auto asset = std::make_shared<PlatformAttributionSO>();
    Read(*asset, json);
    return asset;
}

void PlatformAttributionSO::RegisterType() {
    if (!eng::SettingsTypes::IsRegistered(TYPE_NAME))
        eng::SettingsTypes::Register<PlatformAttributionSO>(TYPE_NAME, &PlatformAttributionSO::Read);
}

std::shared_ptr<PlatformAttributionSO> PlatformAttributionSO::LoadShipped() {
    RegisterType();
    auto asset = eng::Resources::Load<PlatformAttributionSO>(PATH);
    if (asset) asset->Enable();
    return asset;
}
