#pragma once
/// Start-up settings of the ad-mediation SDK: logging, consent dialog and test devices.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Json.h"
#include "sdk/AdMediation.h"
#include "services/platform/IPlatformInitializer.h"
#include "services/platform/PlatformSingletonSO.h"

/// Read from "Platform/PlatformMediation" ({"isVerboseLog", "isInitGdpr", "testDeviceMap": {name: id}}). Test
/// devices of the uncommitted SDK settings are added to the map's, and their verbose switch also turns SDK
/// logging on. The start completes when the SDK reports itself started and, for players in the GDPR region
/// when the consent dialog is on, once that dialog has finished, so no ad loads before consent. Main thread.
class PlatformMediationSO final : public PlatformSingletonSO<PlatformMediationSO>,
                                  public IPlatformInitializer {
public:
    static constexpr const char* TYPE_NAME = "PlatformMediationSO";
    static constexpr const char* PATH = "Platform/PlatformMediation";
    static constexpr const char* MediationParameterName = "disable_all_logs";
    static constexpr const char* MediationParameterValue = "true";

    bool Initialized() const override { return _isInitialized; }
    /// Started before: nothing (the callback is not called). Otherwise keeps the callback (replacing an
    /// earlier one) and starts the SDK.
    void Initialize(std::function<void()> onInitializeComplete = {}) override;

    bool IsVerboseLog() const { return _isVerboseLog; }
    bool IsInitGdpr() const { return _isInitGdpr; }

    static std::shared_ptr<PlatformMediationSO> FromJson(const eng::Json& json);
    /// Loads the shipped asset and registers it; null when missing.
    static std::shared_ptr<PlatformMediationSO> LoadShipped();
    static void RegisterType();

private:
    static void Read(PlatformMediationSO& asset, const eng::Json& json);
    void OnSdkInitialized(const sdk::MediationConfiguration& configuration);
    void CompleteStart();

    bool _isVerboseLog = false;
    bool _isInitGdpr = false;
    std::map<std::string, std::string> _testDeviceMap;
    std::function<void()> _onInitializeComplete;
};
