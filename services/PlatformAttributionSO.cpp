/*
 * Starts the attribution SDK from a settings asset. Initialize stores the callback and launches
 * InitializeRoutine, which builds the SDK object from its template, configures and starts it, then
 * waits until the SDK reports itself initialized and runs the callback. The routine holds the
 * asset only weakly while waiting, and the asset's destructor cancels it. A start that fails or is
 * cancelled leaves _isInitialized false, so Initialize can be called again.
 */
#include "services/PlatformAttributionSO.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "sdk/Sdk.h"
#include "services/AttributionSdkComponent.h"
#include "services/PlatformSdkSettings.h"

PlatformAttributionSO::~PlatformAttributionSO() {
    CancelInitialization();
}

bool PlatformAttributionSO::Initialized() const {
    // Asks the SDK and not _isInitialized, so this can be true while the routine has yet to resume
    // and run the callback.
    return sdk::Sdk::Attribution().IsInitialized();
}

void PlatformAttributionSO::Initialize(std::function<void()> onInitializeComplete) {
    if (_isInitialized) {
        if (onInitializeComplete) onInitializeComplete();
        return;
    }
    _onInitializeComplete = std::move(onInitializeComplete);
    // The running routine reads the callback only when it completes, so it runs the one stored
    // last.
    if (_isInitializing) return;
    _isInitializing = true;
    _initializeCts = std::make_unique<eng::CancellationSource>();
    // The asset must be owned by a shared_ptr, or this lock gives null and the routine returns
    // without building anything.
    auto self = std::static_pointer_cast<PlatformAttributionSO>(weak_from_this().lock());
    InitializeRoutine(self, _initializeCts->Token()).Forget("PlatformAttribution start");
}

void PlatformAttributionSO::CancelInitialization() {
    if (_isInitializing && _initializeCts && !_initializeCts->IsCancellationRequested())
        _initializeCts->Cancel();
}

void PlatformAttributionSO::FinishRoutine() {
    _isInitializing = false;
    _initializeCts.reset();
}

eng::Task<> PlatformAttributionSO::InitializeRoutine(std::weak_ptr<PlatformAttributionSO> weak,
                                                     eng::CancellationToken token) {
    std::string failure;
    bool cancelled = false;
    try {
        {
            // The strong reference ends with this block, before the wait; held longer, it would
            // keep the asset alive and its destructor could not cancel the start.
            auto self = weak.lock();
            if (!self) co_return;
            AttributionSdkComponent::RegisterType();
            eng::GameObject* instance =
                InstantiateTemplate(TEMPLATE_PATH, std::string("[Platform] ") + SDK_NAME);
            auto* component = instance ? instance->GetComponent<AttributionSdkComponent>() : nullptr;
            if (instance && !component)
                eng::Log::ErrorF("{} 컴포넌트를 찾을 수 없습니다.", AttributionSdkComponent::TYPE_NAME);
            // Ends without running the callback, but frees the asset for another Initialize.
            if (!component) {
                self->FinishRoutine();
                co_return;
            }
            const sdk::SdkSettings& keys = PlatformSdkSettings::Current();
            component->SetApiKey(self->ApiKey.empty() ? keys.attributionApiKey : self->ApiKey);
            component->SetApiSecret(self->ApiSecretKey.empty() ? keys.attributionApiSecret
                                                               : self->ApiSecretKey);
            component->SetLogEnabled(self->_isVerboseLog);
            component->SetLogLevel(self->_logLevel);
            component->StartSdk();
        }
        co_await eng::WaitUntil([] { return sdk::Sdk::Attribution().IsInitialized(); }, token);
        if (auto self = weak.lock()) {
            // Set before the callback runs, so an Initialize call made from it completes at once.
            self->_isInitialized = true;
            Complete(self->_onInitializeComplete);
        }
    } catch (const eng::OperationCanceledException&) {
        // Caught apart from other exceptions so that a cancel is logged as information, not as an
        // error.
        cancelled = true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (cancelled)
        eng::Log::InfoF("{} 초기화가 취소되었습니다.", SDK_NAME);
    else if (!failure.empty())
        eng::Log::ErrorF("{} 초기화 중 오류 발생: {}", SDK_NAME, failure);
    if (auto self = weak.lock()) self->FinishRoutine();
}

void PlatformAttributionSO::Read(PlatformAttributionSO& asset, const eng::Json& json) {
    asset.ApiKey = eng::JsonGet<std::string>(json, "apiKey", "");
    asset.ApiSecretKey = eng::JsonGet<std::string>(json, "apiSecretKey", "");
    // The current value is the fallback, so a missing entry keeps the defaults, verbose logging on
    // and level 3.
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
    // The type must be registered before the load, which relies on Read to fill the asset.
    RegisterType();
    auto asset = eng::Resources::Load<PlatformAttributionSO>(PATH);
    if (asset) asset->Enable();
    return asset;
}
