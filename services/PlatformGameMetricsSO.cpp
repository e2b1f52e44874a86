/*
 * Starts the game-metrics SDK in a background coroutine. Initialize stores the callback and
 * launches InitializeRoutine, which builds the SDK object, starts it, waits for the SDK's flag and
 * then completes the callback. The routine holds the asset only weakly, so the destructor can run
 * in the middle of a start and cancel it. A start that fails or is cancelled leaves _isInitialized
 * false, so Initialize can be called again.
 */
#include "services/PlatformGameMetricsSO.h"

#include <exception>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "sdk/Sdk.h"
#include "services/GameMetricsSdkComponent.h"

PlatformGameMetricsSO::~PlatformGameMetricsSO() {
    CancelInitialization();
}

// Asks the SDK itself, so it can turn true before _isInitialized, which the routine sets only
// after its wait has noticed the flag.
bool PlatformGameMetricsSO::Initialized() const {
    return sdk::Sdk::GameMetrics().IsInitialized();
}

void PlatformGameMetricsSO::Initialize(std::function<void()> onInitializeComplete) {
    if (_isInitialized) return;
    // Stored before the running check, so a second call during a start swaps the callback of that
    // start instead of launching another routine.
    _onInitializeComplete = std::move(onInitializeComplete);
    if (_isInitializing) return;
    _isInitializing = true;
    _initializeCts = std::make_unique<eng::CancellationSource>();
    auto self = std::static_pointer_cast<PlatformGameMetricsSO>(weak_from_this().lock());
    InitializeRoutine(self, _initializeCts->Token()).Forget("PlatformGameMetrics start");
}

void PlatformGameMetricsSO::CancelInitialization() {
    if (_isInitializing && _initializeCts && !_initializeCts->IsCancellationRequested())
        _initializeCts->Cancel();
}

void PlatformGameMetricsSO::FinishRoutine() {
    _isInitializing = false;
    _initializeCts.reset();
}

eng::Task<> PlatformGameMetricsSO::InitializeRoutine(std::weak_ptr<PlatformGameMetricsSO> weak,
                                                     eng::CancellationToken token) {
    std::string failure;
    bool cancelled = false;
    try {
        // Weak because the object may be destroyed during the frame wait below; Get is checked
        // afterwards, and a null ends the start as a failure.
        eng::WeakRef<GameMetricsSdkComponent> component;
        {
            GameMetricsSdkComponent::RegisterType();
            eng::GameObject* instance =
                InstantiateTemplate(TEMPLATE_PATH, std::string("[Platform] ") + SDK_NAME);
            if (!instance) {
                if (auto self = weak.lock()) self->FinishRoutine();
                co_return;
            }
            component = instance->GetComponent<GameMetricsSdkComponent>();
            if (!component) {
                eng::Log::ErrorF("{} 컴포넌트를 찾을 수 없습니다.", GameMetricsSdkComponent::TYPE_NAME);
                if (auto self = weak.lock()) self->FinishRoutine();
                co_return;
            }
        }
        co_await eng::NextFrame();
        GameMetricsSdkComponent* sdkObject = component.Get();
        if (!sdkObject) throw std::runtime_error("the SDK object was destroyed");
        sdkObject->StartSdk();
        co_await eng::WaitUntil([] { return sdk::Sdk::GameMetrics().IsInitialized(); }, token);
        // Locked anew after the wait, as the asset may be gone by then. The flag is set before the
        // callback runs, so an Initialize call made from the callback returns at once.
        if (auto self = weak.lock()) {
            self->_isInitialized = true;
            Complete(self->_onInitializeComplete);
        }
    } catch (const eng::OperationCanceledException&) {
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
