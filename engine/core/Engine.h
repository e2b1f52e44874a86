#pragma once
/// The frame loop: runs the phases of one frame, owns the scenes and the lifecycle queues.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace eng {

class Component;
class GameObject;

/// The fixed phases of one frame, in order. Modules above the core hook their work into them.
enum class FramePhase : int {
    Platform,   // window and platform events
    Queue,      // main-thread queue drain
    Clocks,     // after the frame clocks advanced and scene activations ran
    Input,      // after focus and pause hooks: fingers, actions, UI pointer events
    Start,      // (core) start hooks
    Update,     // (core) update hooks; handlers run after them
    Tasks,      // resume tasks and routines
    Tweens,     // step tweens
    LateUpdate, // (core) late update hooks; handlers run after them
    Destroy,    // (core) deferred destructions; handlers run after them
    Layout,     // rebuild dirty layouts
    Draw,       // draw (headless only when a screenshot is due)
    EndOfFrame, // end-of-frame waits; later destructions run after the handlers
    Count
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (one at a time; tests create and drop them).
    static Engine* Current();

    int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(int id);

    /// Runs one frame with this unscaled delta (not clamped: tests step any delta).
    void Step(double unscaledDelta);
    /// Runs one frame with a measured delta, clamped to Time::MaximumDeltaTime.
    void StepMeasured(double measuredDelta);

    /// While paused no game frame runs (only platform events and the queue) and no time is counted.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    /// Focus and pause changes reach every enabled component in the input phase of the next frame.
    void SetFocus(bool focused);
    bool HasFocus() const { return _focused; }
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    Event<>& Quitting() { return _quitting; }

    // Scene state (reached through SceneManager).
    Scene* PersistentScene() const { return _persistent.get(); }
    Scene* ActiveScene() const { return _activeScene; }
    /// The scene whose builder is running (new roots land there), else null.
    Scene* BuildingScene() const { return _building; }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    void ForEachRoot(const std::function<void(GameObject*)>& fn) const;
    /// Object by "/"-joined path from a scene or persistent root, "[n]" choosing among equal names; hidden skipped.
    GameObject* FindByPath(std::string_view path) const;
    /// Indented tree of every loaded object (failure messages).
    std::string DumpTree() const;

    /// Destroys every scene and persistent object now, running disable and destroy hooks.
    void Shutdown();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct Entry {
        uint64_t objectOrder;
        uint64_t componentOrder;
        WeakRef<Component> ref;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesLoading = 0;
    };
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> op;
    };

    void RunPhase(FramePhase phase);
    void RunStartPhase();
    void RunUpdatePhase(bool late);
    void ProcessDestroyQueue();
    void ProcessSceneOperations();
    void DeliverFocusAndPause();
    void RegisterUpdatable(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* object);
    void DestroyNow(Object* object);
    Scene* CreateScene(const std::string& name);
    void UnloadNow(Scene* scene);
    void SetActiveSceneInternal(Scene* scene);

    std::vector<std::vector<std::pair<int, std::function<void()>>>> _phaseHandlers;
    int _nextHandlerId = 1;
    int _phaseDepth = 0;          // >0 while handlers run: removals only blank their slot
    bool _handlersToCompact = false;
    std::vector<std::tuple<FramePhase, int, std::function<void()>>> _addedDuringPhase;
    std::vector<Entry> _updatables;
    bool _updatablesDirty = false;
    std::vector<Entry> _pendingStart;
    std::vector<WeakRef<Object>> _destroyQueue;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _activeScene = nullptr;
    Scene* _building = nullptr;
    int _nextSceneHandle = 1;
    std::vector<PendingLoad> _loads;
    std::vector<PendingUnload> _unloads;
    bool _paused = false;
    bool _focused = true;
    bool _quitRequested = false;
    std::vector<std::pair<bool, bool>> _lifecycleEvents; // (isFocus, value)
    Event<> _quitting;
    Event<Scene*, LoadSceneMode> _sceneLoaded;
    Event<Scene*> _sceneUnloaded;
    Event<Scene*, Scene*> _activeSceneChanged;
};

/// Order counters shared by objects and components (creation order decides hook order).
uint64_t NextCreationOrder();

} // namespace eng
