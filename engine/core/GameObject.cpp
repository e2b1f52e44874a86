/*
 * Builds the object tree, computes which objects are active and tells components when that
 * changes. Parents own their children and scenes own their roots through unique_ptr, while the raw
 * _parent and _scene pointers lead back up. Activity is not stored but worked out on demand, so
 * SetActive and DontDestroyOnLoad compare it before and after their change and call
 * PropagateActivation only on a real difference. Deferred and immediate destruction are both
 * handed to the current Engine.
 */
#include "engine/core/GameObject.h"

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

namespace eng {

// Stamps one new global revision on the object and on each ancestor, so comparing a root's subtree
// revision is enough to notice a change deep below it. A null object still advances the global
// revision and marks a redraw.
void TouchHierarchy(GameObject* at) {
    const uint64_t revision = ++detail::g_hierarchyRevision;
    if (at) at->_ownRevision = revision;
    for (GameObject* g = at; g; g = g->_parent)
        g->_subtreeRevision = revision;
    Redraw::Mark();
}

GameObject::GameObject(std::string name)
    : _name(std::move(name)), _creationOrder(NextCreationOrder()), _transform(this) {}

GameObject::~GameObject() {
    // Children and components go with their object; hooks have already run (or never will, at shutdown).
    _children.clear();
    // Members die in reverse declaration order, which would take _components before _children; the
    // explicit clears make the children go first.
    _components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent) {
        auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
        GameObject* raw = go.get();
        raw->_parent = parent;
        parent->_children.push_back(std::move(go));
        TouchHierarchy(raw);
        // The child is already linked and stamped here, so a hook that looks at the parent's
        // children sees it.
        for (auto& c : parent->_components)
            GuardedHook("OnTransformChildrenChanged", *c, [&] { c->OnTransformChildrenChanged(); });
        return raw;
    }
    Engine* e = Engine::Current();
    // A scene under construction takes precedence over the active one. Without an engine the scene
    // is null, and CreateIn logs that and tries the persistent scene.
    Scene* scene = e ? (e->BuildingScene() ? e->BuildingScene() : SceneManager::GetActiveScene()) : nullptr;
    return CreateIn(scene, std::move(name));
}

GameObject* GameObject::CreateIn(Scene* scene, std::string name) {
    if (!scene) {
        Log::ErrorF("[GameObject] no scene to create '{}' in", name);
        scene = SceneManager::PersistentScene();
        if (!scene) return nullptr;
    }
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->_scene = scene;
    scene->_roots.push_back(std::move(go));
    TouchHierarchy(raw);
    return raw;
}

Scene* GameObject::GetScene() const {
    const GameObject* g = this;
    while (g->_parent)
        g = g->_parent;
    return g->_scene;
}

bool GameObject::ParentChainActive() const {
    if (_parent) return _parent->ActiveInHierarchy();
    // Only roots carry a scene, so the recursion ends here: until the scene is activated,
    // everything in it counts as inactive whatever its own flags say.
    return _scene && _scene->_activated;
}

bool GameObject::ActiveInHierarchy() const {
    return _activeSelf && ParentChainActive();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive parent both values are false, so flipping the flag runs no hooks; it takes
    // effect once the parent becomes active.
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    TouchHierarchy(this);
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActivation(now);
}

// Handles the object's own components before descending. The loops use indexes because a hook may
// add components or children, and a reallocated vector would invalidate iterators.
void GameObject::PropagateActivation(bool nowActive) {
    TouchHierarchy(this);
    // Hooks may change activity again; each step re-checks that the change still holds.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (ActiveInHierarchy() != nowActive) return;
        Component* c = _components[i].get();
        if (c->_destroyHooksRun) continue;
        if (nowActive) {
            c->DoAwake();
            if (ActiveInHierarchy() && c->_enabled) c->DoEnable();
        } else {
            c->DoDisable();
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        if (ActiveInHierarchy() != nowActive) return;
        GameObject* ch = _children[i].get();
        // A child switched off by its own flag was inactive before and stays so, hence its whole
        // subtree is skipped.
        if (ch->_activeSelf) ch->PropagateActivation(nowActive);
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    // Casts are looked up by the finished object's class (a query made while it was built saw a base).
    raw->_casts = nullptr;
    raw->_order = NextCreationOrder();
    _components.push_back(std::move(component));
    TouchHierarchy(this);
    if (Engine* e = Engine::Current(); e && raw->WantsUpdate()) e->RegisterUpdatable(raw);
    if (ActiveInHierarchy()) {
        raw->DoAwake();
        // DoAwake runs game code that may deactivate the object, disable the component or destroy
        // it, so all three are checked again before enabling.
        if (ActiveInHierarchy() && raw->_enabled && !raw->_destroyHooksRun) raw->DoEnable();
    }
    return raw;
}

void GameObject::RunDisableAndDestroyHooks() {
    // Disable hooks for the whole subtree first, then destroy hooks, both pre-order.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        // Children are pushed last to first so that the stack pops them in order: for a root with
        // children A and B the result is root, A, A's descendants, B.
        for (auto it = g->_children.rbegin(); it != g->_children.rend(); ++it)
            stack.push_back(it->get());
    }
    for (GameObject* g : order) {
        g->_beingDestroyed = true;
        for (auto& c : g->_components) {
            c->_beingDestroyed = true;
            c->DoDisable();
        }
    }
    for (GameObject* g : order)
        for (auto& c : g->_components)
            c->DoDestroyHooks();
}

// Compares all direct children before descending, so with children A (holding an X) and X, the
// search for X returns the direct child.
GameObject* GameObject::FindChild(std::string_view name, bool deep) const {
    for (const auto& ch : _children)
        if (ch->_name == name) return ch.get();
    if (!deep) return nullptr;
    for (const auto& ch : _children)
        if (GameObject* g = ch->FindChild(name, true)) return g;
    return nullptr;
}

void GameObject::ForEachRoot(const std::function<void(GameObject*)>& fn) {
    if (Engine* e = Engine::Current()) e->ForEachRoot(fn);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        // ForEachRoot cannot be stopped early, so once a match is found the remaining visits
        // return at once. An inactive object hides its whole subtree.
        if (found || !g->ActiveInHierarchy()) return;
        if (g->_name == name) {
            found = g;
            return;
        }
        for (const auto& ch : g->_children)
            visit(ch.get());
    };
    ForEachRoot([&](GameObject* root) { visit(root); });
    return found;
}

void GameObject::Destroy(Object* object) {
    if (!object || object->_beingDestroyed) return;
    if (Engine* e = Engine::Current()) e->QueueDestroy(object);
}

void GameObject::DestroyImmediate(Object* object) {
    if (!object) return;
    if (Engine* e = Engine::Current()) e->DestroyNow(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->_parent) {
        Log::Warning("[GameObject] DontDestroyOnLoad only works for root objects");
        return;
    }
    Scene* persistent = SceneManager::PersistentScene();
    Scene* from = object->_scene;
    if (!persistent || from == persistent) return;
    bool was = object->ActiveInHierarchy();
    for (auto it = from->_roots.begin(); it != from->_roots.end(); ++it)
        if (it->get() == object) {
            // Ownership is taken out before the erase; erasing the slot while it still held the
            // pointer would delete the object.
            auto self = std::move(*it);
            from->_roots.erase(it);
            object->_scene = persistent;
            persistent->_roots.push_back(std::move(self));
            break;
        }
    TouchHierarchy(object);
    // The two scenes may differ in whether they are activated, so the move alone can switch the
    // object on or off.
    bool now = object->ActiveInHierarchy();
    if (was != now) object->PropagateActivation(now);
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (const GameObject* p = _parent; p; p = p->_parent)
        path = p->_name + "/" + path;
    return path;
}

} // namespace eng
