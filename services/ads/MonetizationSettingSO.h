#pragma once
/// The monetization master switches with the ads settings and the store's product list.
#include <memory>
#include <string>

#include "engine/assets/SettingsAsset.h"
#include "engine/base/Json.h"
#include "services/ads/AdsSettingSO.h"

/// A new object is active and validates the network before every ad load. Read from a settings file of type
/// "MonetizationSettingSO": {"adsSetting": resource path, "iapSetting": resource path, "useNetworkValidate",
/// "isActivate"}.
class MonetizationSettingSO final : public eng::SettingsAsset {
public:
    static constexpr const char* TYPE_NAME = "MonetizationSettingSO";
    /// Resources path of the shipped settings.
    static constexpr const char* PATH = "Platform/MonetizationSetting";

    const std::shared_ptr<AdsSettingSO>& AdsSetting() const { return _adsSetting; }
    /// Resources path of the store's product list (a JSON array, as the store reads it); empty for none.
    const std::string& IAPSetting() const { return _iapSetting; }
    bool UseNetworkValidate() const { return _useNetworkValidate; }
    bool IsActivate() const { return _isActivate; }

    static std::shared_ptr<MonetizationSettingSO> Create(std::shared_ptr<AdsSettingSO> adsSetting,
                                                         bool useNetworkValidate = true,
                                                         bool isActivate = true, std::string iapSetting = {});
    /// The shipped settings (types registered on first use); null and a warning when missing.
    static std::shared_ptr<MonetizationSettingSO> Load();
    /// Makes "MonetizationSettingSO" and the ads settings readable; repeated calls do nothing.
    static void RegisterType();

private:
    static void Read(MonetizationSettingSO& settings, const eng::Json& json);

    std::shared_ptr<AdsSettingSO> _adsSetting;
    std::string _iapSetting;
    bool _useNetworkValidate = true;
    bool _isActivate = true;
};
