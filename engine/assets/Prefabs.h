#pragma once
/// Prefabs by key: object trees from JSON templates (assets/prefabs/<Key>.json) built into the scene, and a
/// validator that builds one out of every scene and reports each problem.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PrefabAsset.h"
#include "engine/base/Json.h"

namespace eng {

class GameObject;

/// What Prefabs::Validate found; no problems means the prefab loads cleanly.
struct PrefabReport {
    std::string key;
    std::vector<std::string> problems;
    bool Ok() const { return problems.empty(); }
};

/// A template node: {"name", "active", "tag", "components": [{"type": "...", ...properties}], "children":
/// [...]}. A child may instead be {"prefab": "OtherKey", "name": ..., "active": ..., "overrides":
/// {"Path/To/Child":
/// {"active": false, "name": "...", "<ComponentType>": {...properties merged over the template's}}}}, the
/// paths relative to the nested prefab's root ("" is the root itself). A whole file may be such an entry: a
/// variant of another prefab with its own name and overrides. Object references in properties are
/// paths relative to the root of the prefab file that holds them; assets are referenced by key, sprites by
/// name.
class Prefabs {
public:
    /// The template: a loaded catalogue prefab, else read once from the catalogue's file for the key or from
    /// prefabs/<key>.json in the shipped folder. Null when there is none (unreadable files are logged).
    static std::shared_ptr<const PrefabAsset> GetTemplate(std::string_view key);

    /// Builds the prefab under parent (or as a root of the scene being built, else the active scene) and
    /// returns its root, named as in the template. The tree is built inactive, references are resolved, then
    /// it is activated, so wake and enable hooks see it whole. Null and an error when the key is unknown.
    static GameObject* Instantiate(std::string_view key, GameObject* parent = nullptr);
    /// Builds one child-style entry (a nested-prefab entry or a plain node); source names it in log lines.
    static GameObject* InstantiateEntry(const Json& entry, GameObject* parent, std::string_view source);

    /// Builds the prefab under a hidden inactive holder, collects every problem, and destroys it again.
    static PrefabReport Validate(std::string_view key);
    /// Keys of every prefab file in the shipped prefabs folder, sorted.
    static std::vector<std::string> ShippedKeys();

    /// Forgets templates read from files.
    static void ClearCache();
};

} // namespace eng
