/*
 * Keeps a process-wide table of scene builders by name and passes scene requests on to the current
 * engine. Loading and unloading only append to the engine's queues and hand back an operation to
 * watch; RunBuilder looks the name up again when the scene is to be filled. Without a current
 * engine, queries give null, false or zero, while builders can still be registered.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
// Built on first use, so a static initialiser elsewhere can register a scene before this file's
// own statics exist. The transparent comparator lets IsRegistered search by string_view without
// making a string.
std::map<std::string, SceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}
// The event accessors return references, so they need something to refer to without an engine.
// Handlers added to these are not carried over to an engine created later.
Event<Scene*, LoadSceneMode> g_noLoaded;
Event<Scene*> g_noUnloaded;
Event<Scene*, Scene*> g_noChanged;
} // namespace

Scene::Scene(std::string name, int handle, bool persistent)
    : _name(std::move(name)), _handle(handle), _persistent(persistent) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }

// A standard exception ends here with a log entry, and the scene keeps whatever the builder had
// made by then.
void SceneManager::RunBuilder(const std::string& name, Scene& scene) {
    auto it = Builders().find(name);
    if (it == Builders().end()) return;
    try {
        it->second(scene);
    } catch (const std::exception& e) {
        Log::ErrorF("[SceneManager] building scene '{}' threw: {}", name, e.what());
    }
}

bool SceneManager::IsRegistered(std::string_view name) { return Builders().find(name) != Builders().end(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (!IsRegistered(name)) {
        Log::ErrorF("[SceneManager] Scene '{}' couldn't be loaded because it has not been added to the build", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    e->_loads.push_back({name, mode, op, 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    Engine* e = Engine::Current();
    if (!e || !scene || scene->IsPersistent() || scene->_unloading) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // Set at the request, not when the queue is worked off: from here IsLoaded is false, lookup by
    // name skips the scene and a second unload request gets null.
    scene->_unloading = true;
    e->_unloads.push_back({scene, op});
    return op;
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->ActiveScene() : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    Engine* e = Engine::Current();
    if (!e || !scene || !scene->IsLoaded() || scene->IsPersistent()) return false;
    e->SetActiveSceneInternal(scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (const auto& s : e->Scenes())
        if (s->Name() == name && !s->_unloading) return s.get();
    return nullptr;
}

int SceneManager::SceneCount() {
    Engine* e = Engine::Current();
    return e ? int(e->Scenes().size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
    Engine* e = Engine::Current();
    if (!e || index < 0 || index >= int(e->Scenes().size())) return nullptr;
    return e->Scenes()[size_t(index)].get();
}

Scene* SceneManager::PersistentScene() {
    Engine* e = Engine::Current();
    return e ? e->PersistentScene() : nullptr;
}

Event<Scene*, LoadSceneMode>& SceneManager::SceneLoaded() {
    Engine* e = Engine::Current();
    return e ? e->_sceneLoaded : g_noLoaded;
}
Event<Scene*>& SceneManager::SceneUnloaded() {
    Engine* e = Engine::Current();
    return e ? e->_sceneUnloaded : g_noUnloaded;
}
Event<Scene*, Scene*>& SceneManager::ActiveSceneChanged() {
    Engine* e = Engine::Current();
    return e ? e->_activeSceneChanged : g_noChanged;
}

} // namespace eng
