#pragma once
/// Turns text keys into the player's language: chooses and remembers the locale, waits for the string tables
/// and answers lookups, including the always-Korean ones that name items in analytics.
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/loc/FormatValue.h"
#include "engine/loc/LocalizationTables.h"
#include "frame/managers/CoreManager.h"
#include "frame/managers/LocaleTable.h"

/// Every lookup failure is logged as an error and gives "[key]"; nothing is thrown.
class LocalizationManager final : public CoreManager {
public:
    /// Key-value store key of the chosen locale code.
    static constexpr const char* LOCALIZATION_KEY = "Localization";
    static constexpr const char* KOREAN = "ko";

    /// First call only: takes the stored locale code (an invalid one counts as none), else the system
    /// language's and stores it; then starts loading the tables on Main's routines.
    bool Initialize() override;

    /// The tables are loaded and the locale is applied.
    bool IsInitialized() const { return _isInitialized; }
    const std::string& LocaleCode() const { return _localeCode; }
    /// The locale of every lookup; empty until the tables are loaded.
    const std::string& Locale() const { return _locale; }

    std::string Get(LocaleTable table, std::string_view key) const;
    std::string Get(std::string_view table, std::string_view key) const;
    /// Formatted with one named argument.
    std::string Get(std::string_view table, std::string_view key, std::string_view argsName,
                    const eng::FormatValue& argsValue) const;
    /// The argument as text, wrapped in "<color=#code>...</color>" when colorCode is not empty.
    std::string Get(std::string_view table, std::string_view key, std::string_view argsName,
                    const eng::FormatValue& argsValue, std::string_view colorCode) const;

    /// Get(table, key) in Korean, whatever the player's locale.
    std::string GetKr(LocaleTable table, std::string_view key) const;
    /// The Korean item name.
    std::string GetOnlyItemNameKr(int group, int value) const;
    /// The Korean name of an item group.
    std::string GetItemGroupKr(int group) const;
    /// "group_value(Korean name)": the item identifier of the analytics events.
    std::string GetItemNameKr(int group, int value) const;

    /// The table is loaded and holds the key in the current locale.
    bool ExistsKey(std::string_view table, std::string_view key) const;
    /// Switches to an available locale and stores it (flushed); an unknown code changes nothing. Raises no
    /// event: the caller tells the screens.
    void ChangeLocale(std::string_view code);
    /// Appends the Korean particle formatter unless the formatter list holds one.
    void SetKoJosa();

    /// The locale code for the device's system language: "ja", "ko", "zh-CN", "zh-TW", else "en".
    static std::string SystemLanguageCode();

    eng::LocalizationTables& Tables() { return _tables; }
    const eng::LocalizationTables& Tables() const { return _tables; }

private:
    eng::Task<> InitializeRoutine();

    bool _isInitialized = false;
    std::string _localeCode;
    std::string _locale;
    eng::LocalizationTables _tables;
};
