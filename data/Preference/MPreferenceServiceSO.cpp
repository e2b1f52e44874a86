/*
 * Loads the store's settings while the module is built from JSON, then hands them to the store at
 * start-up.
 */
#include "data/Preference/MPreferenceServiceSO.h"

#include "data/Preference/Prefs.h"

void MPreferenceServiceSO::ConfigureInitialize() {
    // The settings pointer is null unless FromJson made the module.
    Halvmark::Preference::Prefs::Initialize(_setting);
}

std::shared_ptr<MPreferenceServiceSO> MPreferenceServiceSO::FromJson(const eng::Json& json,
                                                                     const std::string&) {
    auto module = std::make_shared<MPreferenceServiceSO>();
    module->_setting = Halvmark::Preference::PreferenceSettingSO::Load(
        eng::JsonGet(json, "setting", Halvmark::Preference::PreferenceSettingSO::DEFAULT_PATH));
    return module;
}
