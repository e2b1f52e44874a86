/*
 * Loads the support settings on the first Get and keeps the result until LoadFrom replaces it,
 * even when reading failed, so a bad file is not tried again. Read starts from empty fields and
 * fills each one only after its own check, so a rejected address leaves just that field empty and
 * is logged.
 */
#include "features/settings/SupportSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace {

std::optional<SupportSettings>& Loaded() {
    static std::optional<SupportSettings> settings;
    return settings;
}

// Queries and fragments are refused because the policy popup appends a language suffix such as
// "-en" to the end, which has to land on the path.
bool IsPage(const std::string& url) {
    return url.rfind("https://", 0) == 0 &&
           std::ranges::none_of(url, [](unsigned char c) { return c <= ' ' || c == '?' || c == '#'; });
}

} // namespace

const SupportSettings& SupportSettings::Get() {
    if (!Loaded()) Loaded() = Read(eng::AssetRoots::ShippedPath(FILE));
    return *Loaded();
}

void SupportSettings::LoadFrom(const std::string& path) {
    // References handed out by an earlier Get then show the new values.
    Loaded() = Read(path);
}

bool SupportSettings::IsPlainAddress(const std::string& address) {
    const size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string::npos)
        return false;
    // The "@" may pass here because the checks above left exactly one, neither first nor last.
    return std::ranges::all_of(address, [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '+' || c == '@';
    });
}

SupportSettings SupportSettings::Read(const std::string& path) {
    SupportSettings settings;
    auto text = eng::AssetRoots::ReadText(path);
    if (!text) {
        eng::Log::ErrorF("[SupportSettings] cannot read {}", path);
        return settings;
    }
    auto json = eng::ParseJson(text.Value());
    if (!json || !json.Value().is_object()) {
        eng::Log::ErrorF("[SupportSettings] {} is not a JSON object", path);
        return settings;
    }
    const eng::Json& root = json.Value();
    const std::string email = root.value("supportEmail", std::string());
    if (IsPlainAddress(email))
        settings._supportEmail = email;
    else
        eng::Log::ErrorF("[SupportSettings] {}: supportEmail is not a plain mail address", path);
    for (auto [key, field] : {std::pair{"privacyPolicyUrl", &settings._privacyPolicyUrl},
                              std::pair{"termsUrl", &settings._termsUrl}}) {
        const std::string url = root.value(key, std::string());
        if (IsPage(url))
            *field = url;
        else
            eng::Log::ErrorF("[SupportSettings] {}: {} is not an https page address", path, key);
    }
    return settings;
}
