/*
 * Finds files under the resources folder by relative path, parses settings through SettingsTypes,
 * and keeps each successful result in one of two maps that live for the whole process. Both
 * loaders look in their cache first, then check the path, read the file and store the object under
 * the path exactly as the caller wrote it. Failures give null and are not cached, so the next call
 * goes to disk again.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/base/Json.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Being a function-local static, the map is built on first use. std::less<> lets a string_view be
// looked up without making a string.
std::map<std::string, std::shared_ptr<TextAsset>, std::less<>>& TextCache() {
    static std::map<std::string, std::shared_ptr<TextAsset>, std::less<>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<SettingsAsset>, std::less<>>& SettingsCache() {
    static std::map<std::string, std::shared_ptr<SettingsAsset>, std::less<>> cache;
    return cache;
}

// Compares whole path components, so "a/../b" is refused while "a..b" passes.
bool IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

// "<path>" itself when it has an extension, else the first file (by name) called "<path>.<anything>".
std::optional<fs::path> FindTextFile(std::string_view path) {
    fs::path base = fs::path(Resources::Folder()) / fs::path(path);
    std::error_code ec;
    // A dotted name that is no file itself still goes on to the search: "level.1" can find
    // "level.1.txt", because stem() drops just the last extension.
    if (base.has_extension() && fs::is_regular_file(base, ec)) return base;
    std::vector<fs::path> matches;
    std::string stem = base.filename().string();
    // With the error code, a folder that can't be opened gives an empty loop and so no match.
    for (const auto& entry : fs::directory_iterator(base.parent_path(), ec))
        if (entry.is_regular_file(ec) && entry.path().stem().string() == stem)
            matches.push_back(entry.path());
    if (matches.empty()) return std::nullopt;
    // Directory order is unspecified; taking the smallest path makes "data" pick "data.csv" over
    // "data.json" on every run.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::string Resources::Folder() {
    return AssetRoots::ShippedPath("resources");
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    if (auto it = TextCache().find(path); it != TextCache().end()) return it->second;
    auto file = IsSafe(path) ? FindTextFile(path) : std::nullopt;
    if (!file) {
        Log::WarningF("[Resources] '{}' not found in '{}'", path, Folder());
        return nullptr;
    }
    auto text = AssetRoots::ReadText(file->string());
    if (!text) {
        Log::WarningF("[Resources] '{}': {}", path, text.ErrorText());
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>(std::move(text).Value());
    TextCache().emplace(std::string(path), asset);
    return asset;
}

std::shared_ptr<SettingsAsset> Resources::LoadSettings(std::string_view path) {
    if (auto it = SettingsCache().find(path); it != SettingsCache().end()) return it->second;
    // Appending keeps dots in the name: "a.b" becomes "a.b.json".
    fs::path file = fs::path(Folder()) / (std::string(path) + ".json");
    std::error_code ec;
    if (!IsSafe(path) || !fs::is_regular_file(file, ec)) {
        Log::WarningF("[Resources] '{}' not found in '{}'", path, Folder());
        return nullptr;
    }
    auto text = AssetRoots::ReadText(file.string());
    if (!text) {
        Log::WarningF("[Resources] '{}': {}", path, text.ErrorText());
        return nullptr;
    }
    auto json = ParseJson(text.Value());
    if (!json) {
        Log::WarningF("[Resources] '{}' is not valid JSON at byte {}: {}", path, json.Err().position,
                      json.Err().message);
        return nullptr;
    }
    auto settings = SettingsTypes::Read(json.Value(), std::string(path));
    // SettingsTypes::Read has already logged the reason.
    if (!settings) return nullptr;
    SettingsCache().emplace(std::string(path), settings);
    return settings;
}

// Objects still held by callers stay alive through their shared_ptr, but later loads return
// different instances.
void Resources::UnloadAll() {
    TextCache().clear();
    SettingsCache().clear();
}

} // namespace eng
