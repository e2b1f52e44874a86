/*
 * Holds the settings and a copy of their two switches, so a switch changed later in the settings
 * takes effect only through another Configure or UpdateProperties.
 */
#include "services/ads/Monetization.h"

#include "engine/base/Log.h"

void Monetization::Configure(std::shared_ptr<MonetizationSettingSO> setting) {
    _settings = std::move(setting);
    if (!_settings) eng::Log::Warning("[Monetization] Configured without settings; monetization stays off.");
    // Reads the stored pointer, because the parameter was emptied by the move.
    UpdateProperties(_settings.get());
}

void Monetization::UpdateProperties(const MonetizationSettingSO* settings) {
    _useNetworkValidate = settings && settings->UseNetworkValidate();
    _isActivate = settings && settings->IsActivate();
}

void Monetization::ResetForTests() {
    _isActivate = false;
    _useNetworkValidate = false;
    _settings.reset();
}
