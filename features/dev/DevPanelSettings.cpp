/*
 * Keeps one parsed copy of the keypad settings for the whole process. The first Get reads the
 * shipped file and later calls return the same object, while LoadFrom replaces its contents. Read
 * starts from the defaults, so an unreadable file or one that is not a JSON object still gives a
 * complete object, with an empty code.
 */
#include "features/dev/DevPanelSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace {

std::optional<DevPanelSettings>& Loaded() {
    static std::optional<DevPanelSettings> settings;
    return settings;
}

} // namespace

const DevPanelSettings& DevPanelSettings::Get() {
    if (!Loaded()) Loaded() = Read(eng::AssetRoots::ShippedPath(FILE));
    return *Loaded();
}

void DevPanelSettings::LoadFrom(const std::string& path) {
    Loaded() = Read(path);
}

DevPanelSettings DevPanelSettings::Read(const std::string& path) {
    DevPanelSettings settings;
    auto text = eng::AssetRoots::ReadText(path);
    if (!text) {
        eng::Log::ErrorF("[DevPanelSettings] cannot read {}", path);
        return settings;
    }
    auto json = eng::ParseJson(text.Value());
    if (!json || !json.Value().is_object()) {
        eng::Log::ErrorF("[DevPanelSettings] {} is not a JSON object", path);
        return settings;
    }
    const eng::Json& root = json.Value();
    const std::string code = root.value("accessCode", std::string());
    // A single other character rejects the whole code: "12a4" leaves it empty. The unsigned char
    // parameter keeps std::isdigit defined for bytes above 127.
    if (!code.empty() && std::ranges::all_of(code, [](unsigned char c) { return std::isdigit(c); }))
        settings._accessCode = code;
    else
        eng::Log::ErrorF("[DevPanelSettings] {} has no access code of digits", path);
    // A limit of 0 or less becomes 1, and a negative pause below becomes 0.
    settings._maxAttempts = std::max(1, root.value("maxAttempts", DEFAULT_MAX_ATTEMPTS));
    settings._pauseSeconds = std::max(0.0, root.value("pauseSeconds", DEFAULT_PAUSE_SECONDS));
    return settings;
}
