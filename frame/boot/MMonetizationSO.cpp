/*
 * Loads one monetization settings asset and hands the same object to both ad classes at
 * configuration time.
 */
#include "frame/boot/MMonetizationSO.h"

#include "engine/base/Log.h"
#include "services/ads/ADS.h"
#include "services/ads/Monetization.h"
#include "services/ads/MonetizationSettingSO.h"

void MMonetizationSO::ConfigureInitialize() {
    Monetization::Configure(_settings);
    ADS::Configure(_settings);
}

std::shared_ptr<MMonetizationSO> MMonetizationSO::FromJson(const eng::Json& json, const std::string& source) {
    auto module = std::make_shared<MMonetizationSO>();
    // Comes before ReadAsset, which can only create the settings asset once its type is known.
    MonetizationSettingSO::RegisterType();
    const eng::Json* settings = eng::JsonFind(json, "settings");
    std::shared_ptr<eng::SettingsAsset> asset = settings ? ReadAsset(*settings, source) : nullptr;
    // Casting null gives null, so the check below covers a missing key, an unreadable asset and
    // one of another type.
    module->_settings = std::dynamic_pointer_cast<MonetizationSettingSO>(asset);
    if (!module->_settings) eng::Log::WarningF("[MMonetizationSO] {}: no monetization settings", source);
    return module;
}
