/*
 * Turns prefab JSON into live game objects in two phases. ExpandNode and ExpandChild first recurse
 * through the JSON and flatten nested prefabs into a plain Node tree, with ApplyOverrides patching
 * a nested prefab once it is expanded; no object exists yet. Build then walks that tree, creating
 * objects and running component factories, and BuildTree runs the queued reference callbacks
 * before it activates the root. During the second phase _current says which prefab file, root and
 * path reads and warnings belong to. Most problems are reported and cost only the faulty part, not
 * the whole build.
 */
#include "engine/assets/PrefabBuilder.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/PrefabOrigin.h"
#include "engine/assets/Prefabs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace eng {
namespace {

// Bounds the length of _expanding. Instantiate puts the top prefab's key there first, so it leaves
// room for 15 nested levels below it.
constexpr int MAX_NESTING = 16;
constexpr std::string_view DEFAULT_NAME = "GameObject";

// An empty parent adds no slash: "" and "Enemy" give "Enemy", then "Enemy" and "Arm" give
// "Enemy/Arm".
std::string JoinPath(std::string_view parent, std::string_view name) {
    return parent.empty() ? std::string(name) : std::string(parent) + "/" + std::string(name);
}

} // namespace

// Expansion passes the key and path explicitly, because _current is only filled in once Build
// runs.
void PrefabBuilder::Problem(std::string_view key, std::string_view path, std::string_view message) {
    Log::WarningF("[Prefabs] prefab '{}', object '{}': {}", key, path, message);
    if (_problems) _problems->push_back(fmt::format("prefab '{}', object '{}': {}", key, path, message));
}

void PrefabBuilder::Warn(std::string_view message) {
    Problem(_current.key, _current.path, message);
}

// Paths start at the root of the prefab file being read, not at the object that holds the
// reference. If Enemy nests the prefab Arm, a component in Arm's file writes "Hand" to reach
// Enemy/Arm/Hand.
GameObject* PrefabBuilder::FindRelative(std::string_view path) {
    GameObject* root = _current.root;
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    Transform* t = root->GetTransform().Find(path);
    if (!t) {
        Warn("reference '" + std::string(path) + "' not found");
        return nullptr;
    }
    return t->GetGameObject();
}

// The current frame is copied along with the callback, since _current will have moved on by the
// time BuildTree runs it. An empty function is dropped.
void PrefabBuilder::AfterBuild(std::function<void()> fn) {
    if (fn) _after.emplace_back(_current, std::move(fn));
}

Sprite* PrefabBuilder::GetSprite(std::string_view name) {
    const Sprite* sprite = Assets::FindSprite(name);
    if (!sprite) Warn("sprite '" + std::string(name) + "' not found in the loaded atlases");
    // Sprites live in their atlas; readers get the atlas's own object.
    return const_cast<Sprite*>(sprite);
}

// On entry out.name holds the fallback name, such as the prefab's key, or is empty for the
// default. Returns false only when json is not an object; bad fields are reported and skipped.
bool PrefabBuilder::ExpandNode(const Json& json, const std::string& fileKey, const std::string& parentPath,
                               Node& out) {
    if (!json.is_object()) {
        Problem(fileKey, parentPath, "a child entry is not a JSON object");
        return false;
    }
    std::string name = out.name.empty() ? std::string(DEFAULT_NAME) : out.name;
    // The name is read ahead of the other fields because the path built from it goes into their
    // messages and down to the children.
    if (const Json* n = JsonFind(json, "name")) {
        if (n->is_string())
            name = n->get<std::string>();
        else
            Problem(fileKey, parentPath, "\"name\" is not a text");
    }
    out.name = name;
    std::string path = JoinPath(parentPath, name);
    for (const auto& [field, value] : json.items()) {
        if (field == "name") continue;
        if (field == "active") {
            if (value.is_boolean())
                out.active = value.get<bool>();
            else
                Problem(fileKey, path, "\"active\" is not true or false");
        } else if (field == "tag") {
            if (value.is_string())
                out.tag = value.get<std::string>();
            else
                Problem(fileKey, path, "\"tag\" is not a text");
        } else if (field == "components") {
            if (!value.is_array()) {
                Problem(fileKey, path, "\"components\" is not a list");
                continue;
            }
            // Entries are copied into the node, so later overrides change this copy and not the
            // shared template.
            for (const auto& c : value)
                out.components.push_back(c);
        } else if (field == "children") {
            if (!value.is_array()) {
                Problem(fileKey, path, "\"children\" is not a list");
                continue;
            }
            for (const auto& entry : value) {
                Node child;
                // A child that cannot be expanded is left out, and its siblings are still built.
                if (ExpandChild(entry, fileKey, path, child)) out.children.push_back(std::move(child));
            }
        } else {
            Problem(fileKey, path, "unknown field '" + field + "'");
        }
    }
    return true;
}

// An entry without "prefab" is a plain node. Otherwise the named template is expanded into out
// first, and the entry's own fields are then laid over it.
bool PrefabBuilder::ExpandChild(const Json& entry, const std::string& fileKey, const std::string& parentPath,
                                Node& out) {
    const Json* prefab = JsonFind(entry, "prefab");
    if (!prefab) return ExpandNode(entry, fileKey, parentPath, out);

    // A value that is not a text becomes an empty key, which the check below rejects.
    std::string key = prefab->is_string() ? prefab->get<std::string>() : std::string();
    std::string where = JoinPath(parentPath, JsonGet(entry, "name", key));
    if (key.empty()) {
        Problem(fileKey, where, "\"prefab\" is not a key");
        return false;
    }
    // _expanding holds the chain of prefabs now open. If A nests B and B nests A, the chain is A,
    // B when A comes up again, and the entry is refused instead of recursing without end. A chain
    // that is too long gets the same message.
    if (std::find(_expanding.begin(), _expanding.end(), key) != _expanding.end() ||
        int(_expanding.size()) >= MAX_NESTING) {
        Problem(fileKey, where, "nested prefab '" + key + "' contains itself");
        return false;
    }
    auto tpl = Prefabs::GetTemplate(key);
    if (!tpl) {
        Problem(fileKey, where, "nested prefab '" + key + "' not found");
        return false;
    }
    // The key stays on the chain only while its template is expanded, so two siblings may both
    // nest the same prefab.
    _expanding.push_back(key);
    out.name = key;
    // Passing key as the file key makes problems inside the nested template name that template's
    // file instead of the outer one.
    ExpandNode(tpl->root, key, parentPath, out);
    _expanding.pop_back();
    // Marks this node as the root of a prefab file, which makes Build switch the frame that
    // references resolve against.
    out.prefabKey = key;
    out.fromPrefab = true;

    const Json* overrides = nullptr;
    for (const auto& [field, value] : entry.items()) {
        if (field == "prefab") continue;
        if (field == "name") {
            if (value.is_string())
                out.name = value.get<std::string>();
            else
                Problem(fileKey, where, "\"name\" is not a text");
        } else if (field == "active") {
            if (value.is_boolean())
                out.active = value.get<bool>();
            else
                Problem(fileKey, where, "\"active\" is not true or false");
        } else if (field == "overrides") {
            // Overrides wait until the loop has ended, so their messages carry the final name and
            // they win over the entry's own fields whatever the field order.
            overrides = &value;
        } else {
            Problem(fileKey, where, "unknown field '" + field + "'");
        }
    }
    if (overrides) ApplyOverrides(out, *overrides, fileKey, JoinPath(parentPath, out.name));
    return true;
}

void PrefabBuilder::ApplyOverrides(Node& nested, const Json& overrides, const std::string& fileKey,
                                   const std::string& path) {
    if (!overrides.is_object()) {
        Problem(fileKey, path, "\"overrides\" is not an object");
        return;
    }
    for (const auto& [relative, changes] : overrides.items()) {
        Node* target = &nested;
        // Walks the path one name at a time: "Body/Arm" gives part "Body" with rest "Arm", then
        // part "Arm" with rest empty. An empty path skips the loop and leaves the nested root as
        // target.
        std::string_view rest = relative;
        while (target && !rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            // The first child with the name wins when siblings share one.
            auto it = std::find_if(target->children.begin(), target->children.end(),
                                   [&](const Node& n) { return n.name == part; });
            target = it == target->children.end() ? nullptr : &*it;
        }
        std::string where = JoinPath(path, relative);
        if (!target) {
            Problem(fileKey, where,
                    "override path '" + relative + "' not found in nested prefab '" + nested.prefabKey + "'");
            continue;
        }
        if (!changes.is_object()) {
            Problem(fileKey, where, "the override of '" + relative + "' is not an object");
            continue;
        }
        for (const auto& [field, value] : changes.items()) {
            if (field == "active" && value.is_boolean()) {
                target->active = value.get<bool>();
            } else if (field == "name" && value.is_string()) {
                target->name = value.get<std::string>();
            } else if (field == "tag" && value.is_string()) {
                target->tag = value.get<std::string>();
            } else if (field == "active" || field == "name" || field == "tag") {
                Problem(fileKey, where, "override '" + field + "' has a value of the wrong type");
            } else {
                auto comp =
                    std::find_if(target->components.begin(), target->components.end(),
                                 [&field = field](const Json& c) { return JsonGet(c, "type", "") == field; });
                if (comp == target->components.end()) {
                    Problem(fileKey, where,
                            "override of component '" + field + "', which the object does not have");
                } else if (!value.is_object()) {
                    Problem(fileKey, where, "override of component '" + field + "' is not an object");
                } else {
                    // The merge goes one level deep: overriding "shape" with {"radius": 2}
                    // replaces the whole shape object, not just its radius.
                    for (const auto& [prop, v] : value.items())
                        (*comp)[prop] = v;
                }
            }
        }
    }
}

// Runs the factory registered for the entry's type on the object. The factory reads through this
// builder as its context, so its warnings carry the current prefab and path.
void PrefabBuilder::AddComponent(GameObject& go, const Json& entry) {
    std::string type = JsonGet(entry, "type", "");
    if (type.empty()) {
        Warn("a component entry has no \"type\"");
        return;
    }
    const ComponentFactory* factory = ComponentRegistry::Find(type);
    if (!factory) {
        Warn("unknown component type '" + type + "'");
        return;
    }
    Component* component = nullptr;
    // An exception from a reader costs this entry only; the rest of the tree is still built.
    try {
        component = (*factory)(go, entry, *this);
    } catch (const std::exception& e) {
        Warn("reading component '" + type + "' threw: " + e.what());
        return;
    }
    // "enabled" is handled here for all component types, after the factory has filled the
    // component in. A factory may return null, and the flag then has nothing to act on.
    if (const Json* enabled = JsonFind(entry, "enabled")) {
        if (!enabled->is_boolean())
            Warn("component '" + type + "': \"enabled\" is not true or false");
        else if (component)
            component->SetEnabled(enabled->get<bool>());
    }
}

// Creates one object, then its components, then its children, depth first. A child that cannot be
// created is missing along with its subtree, and the others go on.
GameObject* PrefabBuilder::Build(const Node& node, GameObject* parent, const std::string& parentPath,
                                 bool isRoot) {
    GameObject* go = GameObject::Create(node.name, parent);
    if (!go) return nullptr;
    // The root is held inactive until the whole tree is ready; below it nothing wakes yet.
    go->SetActive(isRoot ? false : node.active);
    go->SetTag(node.tag);

    // The frame is restored at the end, so the next sibling does not inherit this object's path or
    // a nested prefab's key and root.
    Frame saved = _current;
    _current.path = JoinPath(parentPath, node.name);
    // Nodes without a key keep the enclosing file's key and root. The path is never restarted, so
    // log lines show it from the outermost object even inside a nested prefab.
    if (!node.prefabKey.empty()) {
        _current.key = node.prefabKey;
        _current.root = go;
        if (node.fromPrefab) go->AddComponent<PrefabOrigin>(node.prefabKey);
    }
    for (const auto& entry : node.components)
        AddComponent(*go, entry);
    for (const auto& child : node.children)
        Build(child, go, _current.path, false);
    _current = saved;
    return go;
}

GameObject* PrefabBuilder::BuildTree(const Node& root, GameObject* parent) {
    _after.clear();
    GameObject* go = Build(root, parent, "", true);
    if (!go) return nullptr;
    // References may point forward, so they resolve once everything exists; a resolver may queue more.
    for (size_t i = 0; i < _after.size(); ++i) {
        // The frame is copied and the function moved out because the callback may queue another
        // one, which can reallocate _after and leave references into it dangling.
        Frame frame = _after[i].first;
        auto fn = std::move(_after[i].second);
        Frame saved = _current;
        // Puts back the frame of the time of queuing, so FindRelative and Warn act for the object
        // that asked.
        _current = frame;
        try {
            fn();
        } catch (const std::exception& e) {
            Warn(std::string("resolving a reference threw: ") + e.what());
        }
        _current = saved;
    }
    _after.clear();
    // Activation comes last, when components and references are in place.
    go->SetActive(root.active);
    return go;
}

GameObject* PrefabBuilder::Instantiate(std::string_view key, GameObject* parent) {
    auto tpl = Prefabs::GetTemplate(key);
    if (!tpl) {
        Log::ErrorF("[Prefabs] prefab '{}' not found", key);
        if (_problems) _problems->push_back(fmt::format("prefab '{}' not found", key));
        return nullptr;
    }
    // A variant: the whole file is one nested-prefab entry with its overrides.
    if (JsonFind(tpl->root, "prefab")) return InstantiateEntry(tpl->root, parent, tpl->key);
    Node root;
    root.name = tpl->key;
    root.prefabKey = tpl->key;
    root.fromPrefab = true;
    // Starting the chain with the prefab's own key lets ExpandChild catch a child that nests this
    // same prefab.
    _expanding = {tpl->key};
    ExpandNode(tpl->root, tpl->key, "", root);
    _expanding.clear();
    return BuildTree(root, parent);
}

GameObject* PrefabBuilder::InstantiateEntry(const Json& entry, GameObject* parent, std::string_view source) {
    Node root;
    std::string key(source);
    _expanding.clear();
    if (!ExpandChild(entry, key, "", root)) return nullptr;
    // A plain entry has no prefab key, so source stands in and gives its references a root and its
    // log lines a name. fromPrefab stays false, so no PrefabOrigin is added.
    if (root.prefabKey.empty()) root.prefabKey = key;
    return BuildTree(root, parent);
}

} // namespace eng
