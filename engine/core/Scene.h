#pragma once
/// Scenes: named trees of root objects, loaded additively or alone, asynchronously with held activation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& Name() const { return _name; }
    /// Distinct per load: a name loaded twice gives two handles.
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _activated && !_unloading; }
    bool IsPersistent() const { return _persistent; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const { return int(_roots.size()); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    Scene(std::string name, int handle, bool persistent);

public:
    ~Scene();

private:

    std::string _name;
    int _handle;
    bool _persistent;
    bool _activated = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

/// Progress of a scene load or unload: 0 to 0.9 while loading, held at 0.9 until activation is allowed, then 1.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    /// The scene the operation loaded (null until done, or when it failed).
    Scene* GetScene() const { return _scene; }
    bool Failed() const { return _failed; }
    Event<AsyncOperation*> Completed;

private:
    friend class Engine;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    bool _failed = false;
    Scene* _scene = nullptr;
};

using SceneBuilder = std::function<void(Scene&)>;

/// Static facade over the current engine's scenes.
class SceneManager {
public:
    /// Registers how a scene named name is built (objects created inside the builder land in that scene).
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* PersistentScene();

    static Event<Scene*, LoadSceneMode>& SceneLoaded();
    static Event<Scene*>& SceneUnloaded();
    static Event<Scene*, Scene*>& ActiveSceneChanged();

private:
    friend class Engine;
    static void RunBuilder(const std::string& name, Scene& scene);
};

} // namespace eng
