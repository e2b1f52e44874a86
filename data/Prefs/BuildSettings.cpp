/*
 * Holds one process-wide settings object, read from the shipped file on the first Get or from a
 * chosen path by LoadFrom. Read logs a failure and returns default settings, so Get has an object
 * to return even then.
 */
#include "data/Prefs/BuildSettings.h"

#include <mutex>
#include <optional>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace {

std::once_flag g_loadOnce;
std::optional<BuildSettings> g_settings;

} // namespace

const BuildSettings& BuildSettings::Get() {
    std::call_once(g_loadOnce, [] {
        if (!g_settings) g_settings = Read(eng::AssetRoots::ShippedPath(FILE));
    });
    return *g_settings;
}

void BuildSettings::LoadFrom(const std::string& path) {
    // Uses up the once flag, so a later Get returns these settings and does not read the shipped
    // file.
    std::call_once(g_loadOnce, [] {});
    g_settings = Read(path);
}

bool BuildSettings::IsValidCipherKey(std::string_view key) {
    if (key.size() != CIPHER_KEY_LENGTH) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

BuildSettings BuildSettings::Read(const std::string& path) {
    BuildSettings settings;
    auto text = eng::AssetRoots::ReadText(path);
    if (!text) {
        eng::Log::ErrorF("[BuildSettings] cannot read the build settings: {}", text.ErrorText());
        return settings;
    }
    auto json = eng::ParseJson(text.Value());
    if (!json) {
        eng::Log::ErrorF("[BuildSettings] {} is not valid JSON: {}", path, json.Err().message);
        return settings;
    }
    std::string key = eng::JsonGet<std::string>(json.Value(), "saveCipherKey", "");
    if (!IsValidCipherKey(key)) {
        // Logs the rule and the path, but not the rejected key.
        eng::Log::ErrorF("[BuildSettings] {}: \"saveCipherKey\" must be {} lower-case letters and digits",
                         path, CIPHER_KEY_LENGTH);
        return settings;
    }
    settings._saveCipherKey = std::move(key);
    return settings;
}
