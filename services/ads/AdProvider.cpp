/*
 * Start-up shared by the ad providers: settings are linked, then one successful asynchronous start
 * marks the provider started and announces its type.
 */
#include "services/ads/AdProvider.h"

#include "services/ads/ADSCallback.h"

void AdProvider::LinkSettings(std::shared_ptr<MonetizationSettingSO> monetizationSetting) {
    _monetizationSetting = std::move(monetizationSetting);
    _adsSetting = _monetizationSetting ? _monetizationSetting->AdsSetting() : nullptr;
}

eng::Task<bool> AdProvider::InitializeAsync() {
    if (_isInitialized) co_return true;
    // Held in the coroutine frame so that the provider outlives the wait below.
    auto self = shared_from_this();
    bool started = co_await InitializeProviderAsync();
    if (!started) co_return false;
    _isInitialized = true;
    ADSCallback::RaiseAdProviderInitialized(_providerType);
    co_return true;
}
