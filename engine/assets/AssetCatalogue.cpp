/*
 * Builds the in-memory list of labels and their assets from two JSON manifests. Read empties the
 * list, then takes the shipped catalogue before the atlas index; this order matters because Add
 * lets the first path found for a kind and key win. Both readers get their label through
 * LabelNamed, so one label can collect entries from both manifests. Bad entries are passed over
 * and reading goes on. Lookups are linear scans in reading order.
 */
#include "engine/assets/AssetCatalogue.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

constexpr std::string_view CATALOGUE_FILE = "catalogue.json";
constexpr std::string_view ATLAS_INDEX_FILE = "atlases/index.json";

// The first '*' splits the pattern into a head and a tail: "SFX_*.wav" needs a name that starts
// with "SFX_" and ends with ".wav". The length test stops the two from overlapping, so "a*a" does
// not match "a". A second '*' is taken literally.
bool Matches(std::string_view pattern, std::string_view name) {
    size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail;
}

// Files matching a pattern whose last segment may hold one '*', sorted by name.
std::vector<fs::path> Expand(const fs::path& pattern) {
    std::vector<fs::path> out;
    std::error_code ec;
    std::string filePattern = pattern.filename().string();
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are not searched.
    for (const auto& entry : fs::directory_iterator(pattern.parent_path(), ec))
        if (entry.is_regular_file(ec) && Matches(filePattern, entry.path().filename().string()))
            out.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the result the same on each run, including
    // which file wins when two share a stem.
    std::sort(out.begin(), out.end());
    return out;
}

// A missing file is reported only on request: the shipped catalogue asks for the warning, the
// generated index does not. Unreadable or malformed files are logged either way.
std::optional<Json> ReadJsonFile(const std::string& path, bool warnIfMissing) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (warnIfMissing) Log::WarningF("[Assets] no catalogue at '{}'", path);
        return std::nullopt;
    }
    auto text = AssetRoots::ReadText(path);
    if (!text) {
        Log::ErrorF("[Assets] {}", text.ErrorText());
        return std::nullopt;
    }
    auto json = ParseJson(text.Value());
    if (!json) {
        Log::ErrorF("[Assets] '{}' is not valid JSON at byte {}: {}", path, json.Err().position,
                    json.Err().message);
        return std::nullopt;
    }
    return std::move(json).Value();
}

} // namespace

const AssetCatalogue::Label* AssetCatalogue::Find(std::string_view label) const {
    for (const auto& l : _labels)
        if (l.name == label) return &l;
    return nullptr;
}

// The result points into a label's vector, so it must not be kept across Clear or another Read.
const AssetLocation* AssetCatalogue::FindLocation(AssetKind kind, std::string_view key) const {
    for (const auto& l : _labels)
        for (const auto& a : l.assets)
            if (a.kind == kind && a.key == key) return &a;
    return nullptr;
}

// Adding a label can move the others, so the reference holds only until the next new label. Both
// readers finish one label before they ask for the next.
AssetCatalogue::Label& AssetCatalogue::LabelNamed(const std::string& name) {
    for (auto& l : _labels)
        if (l.name == name) return l;
    _labels.push_back({name, {}});
    return _labels.back();
}

// Keeps one path per kind and key across all labels. If "base" lists a sprite 'icon' at a.png and
// "shop" lists it at b.png, "shop" still gets 'icon', but with a.png. A repeat within the same
// label is dropped.
void AssetCatalogue::Add(Label& label, AssetLocation location) {
    if (const AssetLocation* other = FindLocation(location.kind, location.key)) {
        if (other->path != location.path) {
            Log::WarningF("[Assets] {} '{}' is listed with two files ('{}' and '{}'); the first is used",
                          AssetKindName(location.kind), location.key, other->path, location.path);
            location.path = other->path;
        }
        for (const auto& a : label.assets)
            if (a.kind == location.kind && a.key == location.key) return;
    }
    label.assets.push_back(std::move(location));
}

bool AssetCatalogue::Read() {
    _labels.clear();
    // The two results are stored first because joining the calls with || would skip the atlas
    // index whenever the catalogue was read.
    bool shipped = ReadShipped();
    bool index = ReadAtlasIndex();
    return shipped || index;
}

bool AssetCatalogue::ReadShipped() {
    std::string path = AssetRoots::ShippedPath(CATALOGUE_FILE);
    auto json = ReadJsonFile(path, true);
    if (!json) return false;
    const Json* labels = JsonFind(*json, "labels");
    if (!labels || !labels->is_object()) {
        Log::ErrorF("[Assets] '{}' needs a \"labels\" object", path);
        return false;
    }
    for (const auto& [labelName, entries] : labels->items()) {
        // The label is created before its list is checked, so a malformed one can still be found,
        // with no assets from here. The atlas index checks first and creates nothing.
        Label& label = LabelNamed(labelName);
        if (!entries.is_array()) {
            Log::ErrorF("[Assets] label '{}' in '{}' is not a list", labelName, path);
            continue;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const Json& e = entries[i];
            auto kind = ParseAssetKind(JsonGet(e, "kind", ""));
            std::string file = JsonGet(e, "file", "");
            std::string root = JsonGet(e, "root", "shipped");
            if (!kind || file.empty() || (root != "shipped" && root != "generated")) {
                Log::ErrorF(
                    "[Assets] entry #{} of label '{}' needs a kind (sprite, atlas, prefab, audio, settings, "
                    "text, skeleton, timeline), "
                    "a file and root \"shipped\" or \"generated\"; skipped",
                    i, labelName);
                continue;
            }
            fs::path full =
                root == "generated" ? AssetRoots::GeneratedPath(file) : AssetRoots::ShippedPath(file);
            if (file.find('*') != std::string::npos) {
                // Pattern entries take their keys from the file stems, and a "key" field is
                // ignored. A pattern that matches nothing adds nothing and logs nothing.
                for (const auto& match : Expand(full))
                    Add(label, {*kind, match.stem().string(), match.string()});
                continue;
            }
            // The file's existence is not checked here, unlike for a pattern, whose files come
            // from the folder itself.
            Add(label, {*kind, JsonGet(e, "key", full.stem().string()), full.string()});
        }
    }
    // True means the manifest had the right outer shape, even if entries were skipped.
    return true;
}

bool AssetCatalogue::ReadAtlasIndex() {
    std::string path = AssetRoots::GeneratedPath(ATLAS_INDEX_FILE);
    auto json = ReadJsonFile(path, false);
    if (!json) return false;
    if (!json->is_object()) {
        Log::ErrorF("[Assets] '{}' is not an object of label -> atlas list", path);
        return false;
    }
    for (const auto& [labelName, tables] : json->items()) {
        if (!tables.is_array()) continue;
        Label& label = LabelNamed(labelName);
        for (const auto& t : tables) {
            if (!t.is_string()) continue;
            // Pages are listed by table file ("base_1.json"); the atlas key is the page name.
            std::string page = t.get<std::string>();
            // The suffix is optional, so "base" and "base.json" both give the key "base"; the path
            // below puts it back.
            if (page.size() > 5 && page.ends_with(".json")) page.resize(page.size() - 5);
            Add(label, {AssetKind::Atlas, page, AssetRoots::GeneratedPath("atlases/" + page + ".json")});
        }
    }
    return true;
}

} // namespace eng
