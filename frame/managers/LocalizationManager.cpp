/*
 * Settles the locale, loads the string tables over several frames and answers text lookups.
 * Initialize fixes the locale code at once and hands the loading to a routine owned by Main, which
 * applies the code as the lookup locale when the tables are ready. Two strings therefore exist:
 * the chosen code, and the locale that lookups use, which lags behind it during loading. Lookups
 * turn a failure into a logged error and the bracketed key.
 */
#include "frame/managers/LocalizationManager.h"

#include <memory>

#include "engine/assets/AssetRoots.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "frame/managers/KoJosaFormatter.h"
#include "frame/managers/Main.h"

namespace {
constexpr const char* DEFAULT_CODE = "en";
}

bool LocalizationManager::Initialize() {
    if (!CoreManager::Initialize()) return false;
    std::string stored = eng::KeyValueStore::GetString(LOCALIZATION_KEY, DEFAULT_CODE);
    // GetString answers "en" for an absent key, which is itself a locale. Without the Has check, a
    // first start would settle on English and never ask for the system language.
    if (eng::KeyValueStore::Has(LOCALIZATION_KEY) && eng::LocalizationTables::IsLocale(stored)) {
        _localeCode = stored;
    } else {
        if (eng::KeyValueStore::Has(LOCALIZATION_KEY))
            eng::Log::WarningF(
                "[LocalizationManager] Stored locale '{}' is not available; using the system language",
                stored);
        _localeCode = SystemLanguageCode();
        // Stored but not flushed here, unlike in ChangeLocale. Later starts find this code and no
        // longer follow the system language.
        eng::KeyValueStore::SetString(LOCALIZATION_KEY, _localeCode);
    }
    _tables.BeginInitialize(eng::AssetRoots::ShippedPath("localization"));
    Main::StartRoutine(InitializeRoutine());
    return true;
}

// Takes one loading step per frame, so the tables do not have to load within a single frame.
eng::Task<> LocalizationManager::InitializeRoutine() {
    while (!_tables.Step())
        co_await eng::NextFrame();
    // The code is read only after loading, so a locale chosen through ChangeLocale in the meantime
    // is the one applied.
    _locale = _localeCode;
    if (_tables.SelectedLocale() != _locale) _tables.SetSelectedLocale(_locale);
    SetKoJosa();
    // Set last, so whoever waits for it finds the locale and the Korean formatter in place.
    _isInitialized = true;
    eng::Log::InfoF("[LocalizationManager] Initialized with locale: {}", _localeCode);
}

std::string LocalizationManager::SystemLanguageCode() {
    std::string language = eng::Platform::SystemLanguage();
    if (language == "ja") return "ja";
    if (language == "ko") return "ko";
    // Chinese is split by region: "HK" gives "zh-TW", while "SG" or an empty region gives "zh-CN".
    if (language == "zh") {
        std::string region = eng::Platform::SystemRegion();
        bool traditional = region == "TW" || region == "HK" || region == "MO";
        return traditional ? "zh-TW" : "zh-CN";
    }
    return DEFAULT_CODE;
}

std::string LocalizationManager::Get(LocaleTable table, std::string_view key) const {
    return Get(LocaleTableName(table), key);
}

std::string LocalizationManager::Get(std::string_view table, std::string_view key) const {
    auto text = _tables.GetIn(_locale, table, key);
    if (text) return std::move(text).Value();
    eng::Log::ErrorF("[LocalizationManager] Failed to get localized string: {}.{} - {}", table, key,
                     text.ErrorText());
    return "[" + std::string(key) + "]";
}

std::string LocalizationManager::Get(std::string_view table, std::string_view key, std::string_view argsName,
                                     const eng::FormatValue& argsValue) const {
    eng::FormatArgs args;
    args.Set(std::string(argsName), argsValue);
    auto text = _tables.GetIn(_locale, table, key, args);
    if (text) return std::move(text).Value();
    eng::Log::ErrorF("[LocalizationManager] Failed to get localized string with args: {}.{} - {}", table, key,
                     text.ErrorText());
    return "[" + std::string(key) + "]";
}

// The argument becomes text before the tags go around it, so the table's format receives a string,
// not the original value. With 5 and the code "FF0000" it is "<color=#FF0000>5</color>".
std::string LocalizationManager::Get(std::string_view table, std::string_view key, std::string_view argsName,
                                     const eng::FormatValue& argsValue, std::string_view colorCode) const {
    std::string value = argsValue.ToText();
    if (!colorCode.empty()) value = "<color=#" + std::string(colorCode) + ">" + value + "</color>";
    eng::FormatArgs args;
    args.Set(std::string(argsName), value);
    auto text = _tables.GetIn(_locale, table, key, args);
    if (text) return std::move(text).Value();
    eng::Log::ErrorF("[LocalizationManager] Failed to get localized string with color: {}.{} - {}", table,
                     key, text.ErrorText());
    return "[" + std::string(key) + "]";
}

// Names the locale explicitly instead of using the current one, so the player's choice has no
// influence.
std::string LocalizationManager::GetKr(LocaleTable table, std::string_view key) const {
    auto text = _tables.GetIn(KOREAN, LocaleTableName(table), key);
    if (text) return std::move(text).Value();
    eng::Log::ErrorF("[LocalizationManager] GetKr failed: {}.{} - {}", LocaleTableName(table), key,
                     text.ErrorText());
    return "[" + std::string(key) + "]";
}

std::string LocalizationManager::GetOnlyItemNameKr(int group, int value) const {
    return GetKr(LocaleTable::Item, fmt::format("item_name_{}_{}", group, value));
}

std::string LocalizationManager::GetItemGroupKr(int group) const {
    return GetKr(LocaleTable::Item, fmt::format("item_group_{}", group));
}

// Group 3 and value 2 look up "item_name_3_2". If that fails, the result is
// "3_2([item_name_3_2])", so the numbers still identify the item.
std::string LocalizationManager::GetItemNameKr(int group, int value) const {
    return fmt::format("{}_{}({})", group, value, GetOnlyItemNameKr(group, value));
}

// The table is checked first, so HasKey is asked only about a table that exists.
bool LocalizationManager::ExistsKey(std::string_view table, std::string_view key) const {
    return _tables.HasTable(table) && _tables.HasKey(table, key);
}

// The code and the lookup locale change together, so the next lookup already uses the new
// language.
void LocalizationManager::ChangeLocale(std::string_view code) {
    if (!eng::LocalizationTables::IsLocale(code)) {
        eng::Log::WarningF("[LocalizationManager] No locale found for locale: {}", code);
        return;
    }
    _localeCode = std::string(code);
    _locale = _localeCode;
    _tables.SetSelectedLocale(_locale);
    eng::KeyValueStore::SetString(LOCALIZATION_KEY, _localeCode);
    eng::KeyValueStore::Save();
    eng::Log::InfoF("[LocalizationManager] Locale changed to: {}", _localeCode);
}

// Recognises the formatter by its type, so a repeated call adds no second one.
void LocalizationManager::SetKoJosa() {
    for (const auto& formatter : _tables.Formatter().Formatters())
        if (dynamic_cast<const KoJosaFormatter*>(formatter.get())) return;
    _tables.Formatter().AddFormatter(std::make_unique<KoJosaFormatter>());
}
