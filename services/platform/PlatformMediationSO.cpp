/*
 * Starts ad mediation and finishes through SDK callbacks. Initialize subscribes to the SDK's
 * started event, gathers the options and makes the start call; OnSdkInitialized then either
 * completes at once or shows the consent dialog first. Both paths end in CompleteStart, which sets
 * the started flag and runs the stored callback.
 */
#include "services/platform/PlatformMediationSO.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"
#include "sdk/Sdk.h"
#include "services/platform/PlatformSdkSettings.h"

void PlatformMediationSO::Initialize(std::function<void()> onInitializeComplete) {
    if (_isInitialized) return;
    _onInitializeComplete = std::move(onInitializeComplete);
    std::weak_ptr<PlatformMediationSO> weak =
        std::static_pointer_cast<PlatformMediationSO>(weak_from_this().lock());
    try {
        sdk::IAdMediation& mediation = sdk::Sdk::Mediation();
        // Removing this asset's earlier subscription first keeps a repeated Initialize from
        // leaving two handlers behind.
        mediation.Initialized().Remove(this);
        // Subscribed before the start call below, so a report made during that call is not missed.
        mediation.Initialized().Add(this, [weak](const sdk::MediationConfiguration& configuration) {
            if (auto self = weak.lock()) self->OnSdkInitialized(configuration);
        });
        const sdk::SdkSettings& keys = PlatformSdkSettings::Current();
        sdk::MediationStartOptions options;
        // Either switch is enough: false in the asset and true in the SDK settings gives verbose
        // logging, and the parameter that disables logs is left out.
        options.verboseLogging = _isVerboseLog || keys.verboseLogging;
        if (!options.verboseLogging)
            options.extraParameters.emplace_back(MediationParameterName, MediationParameterValue);
        // Only the ids reach the SDK; the names serve as map keys. An id found in both sources is
        // added twice.
        for (const auto& [name, id] : _testDeviceMap)
            options.testDeviceIds.push_back(id);
        for (const auto& id : keys.mediationTestDeviceIds)
            options.testDeviceIds.push_back(id);
        mediation.Initialize(options);
    } catch (const std::exception& e) {
        eng::Log::ErrorF("Mediation 초기화 중 오류 발생: {}", e.what());
    }
}

void PlatformMediationSO::OnSdkInitialized(const sdk::MediationConfiguration& configuration) {
    // The dialog needs both conditions: with _isInitGdpr false, a player in the GDPR region
    // completes at once.
    if (!_isInitGdpr || configuration.consentRegion != sdk::ConsentRegion::Gdpr) {
        CompleteStart();
        return;
    }
    std::weak_ptr<PlatformMediationSO> weak =
        std::static_pointer_cast<PlatformMediationSO>(weak_from_this().lock());
    try {
        sdk::Sdk::Mediation().ShowConsentFlow([weak](const std::optional<sdk::AdError>& error) {
            if (error)
                eng::Log::Error("Failed to show CMP dialog: " + error->message);
            else
                eng::Log::Info("CMP dialog shown successfully.");
            // Runs after an error as well, so a failed dialog doesn't hold up the start.
            if (auto self = weak.lock()) self->CompleteStart();
        });
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Failed to show CMP dialog: ") + e.what());
        // If the call throws, the start is completed here instead of in the dialog's callback.
        CompleteStart();
    }
}

void PlatformMediationSO::CompleteStart() {
    // Set before the callback runs, so code in the callback already sees Initialized as true.
    _isInitialized = true;
    Complete(_onInitializeComplete);
}

void PlatformMediationSO::Read(PlatformMediationSO& asset, const eng::Json& json) {
    asset._isVerboseLog = eng::JsonGet(json, "isVerboseLog", asset._isVerboseLog);
    asset._isInitGdpr = eng::JsonGet(json, "isInitGdpr", asset._isInitGdpr);
    // A testDeviceMap that is missing or not an object is ignored, and entries whose id is not a
    // string are skipped: {"a": "x", "b": 5} adds only "a".
    if (const eng::Json* devices = eng::JsonFind(json, "testDeviceMap"); devices && devices->is_object())
        for (const auto& [name, id] : devices->items())
            if (id.is_string()) asset._testDeviceMap[name] = id.get<std::string>();
}

std::shared_ptr<PlatformMediationSO> PlatformMediationSO::FromJson(const eng::Json& json) {
    auto asset = std::make_shared<PlatformMediationSO>();
    Read(*asset, json);
    return asset;
}

void PlatformMediationSO::RegisterType() {
    if (!eng::SettingsTypes::IsRegistered(TYPE_NAME))
        eng::SettingsTypes::Register<PlatformMediationSO>(TYPE_NAME, &PlatformMediationSO::Read);
}

std::shared_ptr<PlatformMediationSO> PlatformMediationSO::LoadShipped() {
    // Registered before loading, so the type and its reader are known when the resource is read.
    RegisterType();
    auto asset = eng::Resources::Load<PlatformMediationSO>(PATH);
    if (asset) asset->Enable();
    return asset;
}
