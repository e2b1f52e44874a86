#pragma once
/// Builds one prefab instance: expands nested prefabs and their overrides into one tree, creates it held
/// inactive, runs the component readers, resolves references, then activates it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/base/Json.h"

namespace eng {

class PrefabBuilder final : public PrefabContext {
public:
    /// Problems are logged as warnings and, when given, also collected.
    explicit PrefabBuilder(std::vector<std::string>* problems = nullptr) : _problems(problems) {}

    GameObject* Instantiate(std::string_view key, GameObject* parent);
    GameObject* InstantiateEntry(const Json& entry, GameObject* parent, std::string_view source);

    const std::string& PrefabName() const override { return _current.key; }
    std::string ObjectPath() const override { return _current.path; }
    GameObject* FindRelative(std::string_view path) override;
    void AfterBuild(std::function<void()> fn) override;
    Sprite* GetSprite(std::string_view name) override;
    void Warn(std::string_view message) override;

private:
    struct Node {
        std::string name;
        bool active = true;
        std::string tag = "Untagged";
        std::vector<Json> components;
        std::vector<Node> children;
        /// Set on the root of each prefab file: its references and log lines use this key and root.
        std::string prefabKey;
        /// The root was built from a prefab file (not a plain entry), so copies can be built from its key.
        bool fromPrefab = false;
    };
    /// Where reads happen: the prefab file's key, its root object and the current object's path.
    struct Frame {
        std::string key;
        GameObject* root = nullptr;
        std::string path;
    };

    bool ExpandNode(const Json& json, const std::string& fileKey, const std::string& path, Node& out);
    bool ExpandChild(const Json& entry, const std::string& fileKey, const std::string& parentPath, Node& out);
    void ApplyOverrides(Node& nested, const Json& overrides, const std::string& fileKey,
                        const std::string& path);
    GameObject* BuildTree(const Node& root, GameObject* parent);
    GameObject* Build(const Node& node, GameObject* parent, const std::string& parentPath, bool isRoot);
    void AddComponent(GameObject& go, const Json& entry);
    void Problem(std::string_view key, std::string_view path, std::string_view message);

    std::vector<std::string>* _problems;
    /// Keys being expanded, outermost first (a prefab may not contain itself).
    std::vector<std::string> _expanding;
    Frame _current;
    std::vector<std::pair<Frame, std::function<void()>>> _after;
};

} // namespace eng
