/*
 * Builds the monetization settings, either from values in code or from a JSON asset found through
 * Resources. Load registers the type first, and registration gives the asset system Read, which
 * fills a new object.
 */
#include "services/ads/MonetizationSettingSO.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsTypes.h"

std::shared_ptr<MonetizationSettingSO> MonetizationSettingSO::Create(std::shared_ptr<AdsSettingSO> adsSetting,
                                                                     bool useNetworkValidate, bool isActivate,
                                                                     std::string iapSetting) {
    auto settings = std::make_shared<MonetizationSettingSO>();
    settings->_adsSetting = std::move(adsSetting);
    settings->_iapSetting = std::move(iapSetting);
    settings->_useNetworkValidate = useNetworkValidate;
    settings->_isActivate = isActivate;
    return settings;
}

void MonetizationSettingSO::Read(MonetizationSettingSO& s, const eng::Json& json) {
    std::string adsPath = eng::JsonGet<std::string>(json, "adsSetting", "");
    // An absent or empty path leaves the ads settings pointer as it was, null for a new object.
    if (!adsPath.empty()) s._adsSetting = eng::Resources::Load<AdsSettingSO>(adsPath);
    s._iapSetting = eng::JsonGet<std::string>(json, "iapSetting", "");
    // The current value serves as the default: a file holding only "isActivate": false turns
    // monetization off while network validation stays true.
    s._useNetworkValidate = eng::JsonGet(json, "useNetworkValidate", s._useNetworkValidate);
    s._isActivate = eng::JsonGet(json, "isActivate", s._isActivate);
}

void MonetizationSettingSO::RegisterType() {
    // The ads type comes first, and ahead of the early return, because Read loads an AdsSettingSO
    // while this asset is being read.
    AdsSettingSO::RegisterType();
    if (eng::SettingsTypes::IsRegistered(TYPE_NAME)) return;
    eng::SettingsTypes::Register<MonetizationSettingSO>(TYPE_NAME, &MonetizationSettingSO::Read);
}

std::shared_ptr<MonetizationSettingSO> MonetizationSettingSO::Load() {
    RegisterType();
    return eng::Resources::Load<MonetizationSettingSO>(PATH);
}
