/*
 * Looks up a General text and, for Format, fills it in a second step, so a failed fill still
 * leaves the pattern to show.
 */
#include "features/FeatureText.h"

#include "engine/base/Log.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"

std::string FeatureText::Get(std::string_view key) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTable::General, key) : "[" + std::string(key) + "]";
}

std::string FeatureText::Format(std::string_view key, const eng::FormatValue& value) {
    LocalizationManager* locale = Main::Locale();
    if (!locale) return "[" + std::string(key) + "]";
    const std::string pattern = locale->Get(LocaleTable::General, key);
    // The value goes in as the only argument: "Level {0}" with 5 becomes "Level 5".
    eng::Result<std::string> formatted = locale->Tables().Formatter().Format(pattern, eng::FormatArgs{value});
    if (formatted) return std::move(formatted).Value();
    eng::Log::WarningF("[FeatureText] '{}' did not format: {}", key, pattern);
    return pattern;
}
