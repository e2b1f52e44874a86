#pragma once
/// Constants many parts of the game share: key-value store keys, content keys, policy pages and the two time
/// values.
#include <cstdint>
#include <string_view>

class Def {
public:
    static constexpr std::string_view URLPrivacyPolicy = "https://example.com/quillhaven/privacy";
    static constexpr std::string_view URLTermsOfService = "https://example.com/quillhaven/terms";

    /// The music switch's key has no 's' after "Setting"; the others have it.
    static constexpr std::string_view PREFSKEY_SETTINGS_BGM = "SettingBGM";
    static constexpr std::string_view PREFSKEY_SETTINGS_SFX = "SettingsSFX";
    static constexpr std::string_view PREFSKEY_SETTINGS_VIBE = "SettingsVibe";
    static constexpr std::string_view PREFSKEY_SETTINGS_MERGE = "SettingsMerge";
    static constexpr std::string_view PREFSKEY_ENERGYBOOSTER = "EnergyBooster";
    static constexpr std::string_view CONTENTSKEY_ENERGYBOOSTER_2 = "energy_booster_double";
    static constexpr std::string_view CONTENTSKEY_ENERGYBOOSTER_3 = "energy_booster_quadruple";
    static constexpr std::string_view TUTORIAL_BUBBLE = "tutorial/bubble";

    /// The earliest moment, meaning not set.
    static int64_t TimeMin();
    /// Now as a UTC time value.
    static int64_t TimeCurrent();
};
