/*
 * Runs the frame loop and owns the scenes with their object trees. Step takes one frame through
 * fixed phases: platform and queued work, scene operations, starts, updates, late updates,
 * destruction, layout and drawing. Starts, destroys, scene loads and focus or pause changes are
 * queued and handled at set points, so hooks can request them in the middle of a walk. The start,
 * update and destroy lists hold weak references, which are resolved just before use because any
 * hook may free other objects.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
uint64_t g_order = 0;

// Orders by the creation of the object, then by attachment within it; the place in the hierarchy
// plays no part.
bool EntryLess(const auto& a, const auto& b) {
    return a.objectOrder != b.objectOrder ? a.objectOrder < b.objectOrder
                                          : a.componentOrder < b.componentOrder;
}
} // namespace

uint64_t NextCreationOrder() {
    return ++g_order;
}

Engine::Engine() : _phaseHandlers(size_t(FramePhase::Count)) {
    if (g_current) Log::Warning("[Engine] a second engine replaces the current one");
    g_current = this;
    Time::Reset();
    _persistent.reset(new Scene("DontDestroyOnLoad", 0, true));
    // The persistent scene goes through no load operation, so it is marked activated here.
    _persistent->_activated = true;
}

Engine::~Engine() {
    Shutdown();
    // Cleared after Shutdown, so hooks that run during it still find this engine. A newer engine
    // that took over the slot is left in place.
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::Shutdown() {
    // Scenes first, then persistent objects, each root with its disable and destroy hooks.
    while (!_scenes.empty())
        UnloadNow(_scenes.back().get());
    while (_persistent && !_persistent->_roots.empty())
        DestroyNow(_persistent->_roots.back().get());
    // Cleared last, because the hooks that ran above may have queued more starts and destroys.
    _updatables.clear();
    _pendingStart.clear();
    _destroyQueue.clear();
    _activeScene = nullptr;
}

int Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    int id = _nextHandlerId++;
    // Appending to a list that RunPhase is walking could reallocate it under the running handler,
    // so additions wait until the outermost phase ends. The id is valid at once.
    if (_phaseDepth > 0)
        _addedDuringPhase.emplace_back(phase, id, std::move(handler));
    else
        _phaseHandlers[size_t(phase)].emplace_back(id, std::move(handler));
    return id;
}

void Engine::RemovePhaseHandler(int id) {
    for (auto& list : _phaseHandlers)
        for (auto& p : list)
            if (p.first == id) {
                // Blanked rather than erased, so the indexes of a RunPhase in progress stay right.
                // The entry is erased once no phase runs.
                p.first = 0;
                p.second = nullptr;
                _handlersToCompact = true;
            }
    // A handler can be added and removed within the same phase; id 0 keeps it from being merged.
    for (auto& added : _addedDuringPhase)
        if (std::get<1>(added) == id) std::get<1>(added) = 0;
    if (_phaseDepth == 0 && _handlersToCompact) {
        for (auto& list : _phaseHandlers)
            list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return p.first == 0; }),
                       list.end());
        _handlersToCompact = false;
    }
}

void Engine::RunPhase(FramePhase phase) {
    // Handlers added during the phase run from the next frame; removed ones are skipped (no copy per frame).
    auto& list = _phaseHandlers[size_t(phase)];
    size_t count = list.size();
    ++_phaseDepth;
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        if (!list[i].second) continue;
        // One handler's exception is logged and the rest of the phase still runs.
        try {
            list[i].second();
        } catch (const std::exception& e) {
            Log::ErrorF("[Engine] frame phase {} handler threw: {}", int(phase), e.what());
        }
    }
    // Phases can nest when a handler runs another one; only the outermost touches the lists.
    if (--_phaseDepth == 0) {
        for (auto& [p, id, fn] : _addedDuringPhase)
            if (id != 0) _phaseHandlers[size_t(p)].emplace_back(id, std::move(fn));
        _addedDuringPhase.clear();
        // 0 is the mark of a removed entry, so this call removes no live handler and only compacts
        // the lists.
        if (_handlersToCompact) RemovePhaseHandler(0);
    }
}

void Engine::StepMeasured(double measuredDelta) {
    // Keeps the step between 0 and the maximum, so a clock that runs backwards or a long stall
    // cannot move time back or far ahead.
    Step(std::min<double>(std::max(0.0, measuredDelta), Time::MaximumDeltaTime()));
}

void Engine::Step(double unscaledDelta) {
    RunPhase(FramePhase::Platform);
    RunPhase(FramePhase::Queue);
    // Read after the first two phases, so a pause or resume requested by their handlers counts in
    // this same step. While paused, time stands still and queued destroys and scene operations
    // wait.
    if (_paused) {
        DeliverFocusAndPause();
        return;
    }
    Time::Advance(unscaledDelta);
    // Before the start phase, so components of a scene activated here get their Start in the same
    // step.
    ProcessSceneOperations();
    RunPhase(FramePhase::Clocks);
    DeliverFocusAndPause();
    RunPhase(FramePhase::Input);
    RunStartPhase();
    RunPhase(FramePhase::Start);
    RunUpdatePhase(false);
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::Tasks);
    RunPhase(FramePhase::Tweens);
    RunUpdatePhase(true);
    RunPhase(FramePhase::LateUpdate);
    // Objects destroyed during the updates are gone before layout and drawing. The second call
    // below takes those queued by the later phases.
    ProcessDestroyQueue();
    RunPhase(FramePhase::Destroy);
    RunPhase(FramePhase::Layout);
    RunPhase(FramePhase::Draw);
    RunPhase(FramePhase::EndOfFrame);
    ProcessDestroyQueue();
}

void Engine::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    // The flag changes at once, but components hear of it when Step next delivers events. The
    // first value tells focus (true) from pause (false).
    _lifecycleEvents.emplace_back(false, paused);
}

void Engine::SetFocus(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    _lifecycleEvents.emplace_back(true, focused);
}

void Engine::DeliverFocusAndPause() {
    if (_lifecycleEvents.empty()) return;
    // Changes made by the hooks below go into the emptied list and wait for the next delivery.
    auto events = std::move(_lifecycleEvents);
    _lifecycleEvents.clear();
    for (auto [isFocus, value] : events) {
        // Collected anew for each event, since hooks of the previous one may have enabled,
        // disabled or freed components.
        std::vector<WeakRef<Component>> targets;
        std::function<void(GameObject*)> collect = [&](GameObject* g) {
            // An inactive object ends the walk here, so its whole subtree is skipped.
            if (!g->ActiveInHierarchy()) return;
            for (const auto& c : g->Components())
                if (c->IsEnabled()) targets.emplace_back(c.get());
            for (const auto& ch : g->Children())
                collect(ch.get());
        };
        ForEachRoot(collect);
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c) continue;
            if (isFocus)
                GuardedHook("OnApplicationFocus", *c, [&] { c->OnApplicationFocus(value); });
            else
                GuardedHook("OnApplicationPause", *c, [&] { c->OnApplicationPause(value); });
        }
    }
}

void Engine::RegisterUpdatable(Component* c) {
    Entry e{c->GetGameObject()->CreationOrder(), c->_order, WeakRef<Component>(c)};
    // Components mostly arriving in order cost no sort; one that belongs before the current last
    // entry marks the list for sorting at the next update phase.
    if (!_updatables.empty() && EntryLess(e, _updatables.back())) _updatablesDirty = true;
    _updatables.push_back(e);
}

void Engine::QueueStart(Component* c) {
    _pendingStart.push_back({c->GetGameObject()->CreationOrder(), c->_order, WeakRef<Component>(c)});
}

void Engine::RunStartPhase() {
    // Starts queued by other starts run in the same phase.
    while (!_pendingStart.empty()) {
        auto batch = std::move(_pendingStart);
        _pendingStart.clear();
        // Sorted within the batch only: a start queued by another start runs after the whole
        // current batch, even if its object is older.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Entry& a, const Entry& b) { return EntryLess(a, b); });
        for (auto& e : batch) {
            Component* c = e.ref.Get();
            // A component disabled and enabled again before this phase is queued twice; the
            // `_started` check drops the second entry.
            if (!c || c->_started || c->_destroyHooksRun) continue;
            // A component disabled before its start waits for its next enable.
            if (!c->IsActiveAndEnabled()) continue;
            c->_started = true;
            GuardedHook("Start", *c, [&] { c->Start(); });
        }
    }
}

void Engine::RunUpdatePhase(bool late) {
    if (_updatablesDirty) {
        std::stable_sort(_updatables.begin(), _updatables.end(),
                         [](const Entry& a, const Entry& b) { return EntryLess(a, b); });
        _updatablesDirty = false;
    }
    size_t count = _updatables.size(); // components added during the phase update from the next frame
    size_t dead = 0;
    for (size_t i = 0; i < count; ++i) {
        // Read by index on each pass, because a hook may register components and reallocate the
        // vector.
        Component* c = _updatables[i].ref.Get();
        if (!c) {
            ++dead;
            continue;
        }
        if (!c->_started || c->_destroyHooksRun || !c->IsActiveAndEnabled()) continue;
        if (late)
            GuardedHook("LateUpdate", *c, [&] { c->LateUpdate(); });
        else
            GuardedHook("Update", *c, [&] { c->Update(); });
    }
    // Freed entries are removed in bulk, past 64 or past a quarter of the list. With 10 entries, 2
    // dead stay (8 is not above 10) and 3 dead trigger the removal (12 is).
    if (dead > 64 || (dead > 0 && dead * 4 > _updatables.size())) {
        _updatables.erase(std::remove_if(_updatables.begin(), _updatables.end(),
                                         [](const Entry& e) { return !e.ref.IsAlive(); }),
                          _updatables.end());
    }
}

void Engine::QueueDestroy(Object* object) {
    object->_beingDestroyed = true;
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        // The whole subtree reports "being destroyed" at once.
        std::function<void(GameObject*)> mark = [&](GameObject* x) {
            x->_beingDestroyed = true;
            for (auto& c : x->_components)
                c->_beingDestroyed = true;
            for (auto& ch : x->_children)
                mark(ch.get());
        };
        mark(g);
    }
    // The reference is weak, so an object queued twice, or freed along with its parent, is skipped
    // when the queue runs.
    _destroyQueue.emplace_back(object);
}

void Engine::ProcessDestroyQueue() {
    // Repeats until the queue stays empty, so objects that destroy hooks queue go in the same
    // call.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.Get()) DestroyNow(o);
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        TouchHierarchy(g->_parent);
        // Runs while the object is still in its parent's or scene's list, so the hooks see the
        // tree intact.
        g->RunDisableAndDestroyHooks();
        // Hooks may have re-parented or freed things; find the owning list now.
        std::vector<std::unique_ptr<GameObject>>* list = nullptr;
        if (g->_parent)
            list = &g->_parent->_children;
        else if (g->_scene)
            list = &g->_scene->_roots;
        if (!list) return;
        GameObject* parent = g->_parent;
        // Takes ownership out of the list before the object is freed, so destructors do not run in
        // the middle of the erase and find the list already without it.
        std::unique_ptr<GameObject> owned;
        for (auto it = list->begin(); it != list->end(); ++it)
            if (it->get() == g) {
                owned = std::move(*it);
                list->erase(it);
                break;
            }
        owned.reset();
        // Told after the object is gone, so the parent's components see the remaining children.
        if (parent)
            for (auto& c : parent->_components)
                GuardedHook("OnTransformChildrenChanged", *c, [&] { c->OnTransformChildrenChanged(); });
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        TouchHierarchy(c->GetGameObject());
        c->_beingDestroyed = true;
        c->DoDestroyHooks();
        GameObject* g = c->GetGameObject();
        if (!g) return;
        auto& comps = g->_components;
        for (auto it = comps.begin(); it != comps.end(); ++it)
            if (it->get() == c) {
                // Holds the component until it has left the list; it is freed at the end of this
                // block.
                auto owned = std::move(*it);
                comps.erase(it);
                break;
            }
    }
}

Scene* Engine::CreateScene(const std::string& name) {
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(name, _nextSceneHandle++, false)));
    return _scenes.back().get();
}

void Engine::SetActiveSceneInternal(Scene* scene) {
    // Setting the same scene again raises no event.
    if (_activeScene == scene) return;
    Scene* old = _activeScene;
    _activeScene = scene;
    _activeSceneChanged.Raise(old, scene);
}

void Engine::UnloadNow(Scene* scene) {
    scene->_unloading = true;
    // Roots go from last to first, and the list is read again each time because hooks may add or
    // remove roots.
    while (!scene->_roots.empty())
        DestroyNow(scene->_roots.back().get());
    for (auto it = _scenes.begin(); it != _scenes.end(); ++it)
        if (it->get() == scene) {
            auto owned = std::move(*it);
            _scenes.erase(it);
            if (_activeScene == scene) {
                // Cleared first, so listeners get null as the old scene instead of one being
                // unloaded. With no scene left, the call below finds nothing to change and raises
                // no event.
                _activeScene = nullptr;
                Scene* next = _scenes.empty() ? nullptr : _scenes.front().get();
                SetActiveSceneInternal(next);
            }
            // `owned` keeps the scene alive until the listeners have returned; the pointer must
            // not be kept after that.
            _sceneUnloaded.Raise(owned.get());
            break;
        }
}

void Engine::ProcessSceneOperations() {
    // Unloads requested last frame finish now.
    auto unloads = std::move(_unloads);
    _unloads.clear();
    for (auto& u : unloads) {
        UnloadNow(u.scene);
        u.op->_progress = 1;
        u.op->_done = true;
        u.op->Completed.Raise(u.op.get());
    }
    // Loads progress over two frames to 0.9 and wait there until activation is allowed.
    auto loads = std::move(_loads);
    _loads.clear();
    for (auto& l : loads) {
        if (l.op->_progress < 0.9f) {
            ++l.framesLoading;
            // The first pass gives 0.45 and the second 0.9, so a load can activate on the third
            // pass at the earliest.
            l.op->_progress = std::min(0.9f, 0.45f * float(l.framesLoading));
            _loads.push_back(std::move(l));
            continue;
        }
        if (!l.op->_allowActivation) {
            _loads.push_back(std::move(l));
            continue;
        }
        if (l.mode == LoadSceneMode::Single) {
            // A copy, because UnloadNow erases from `_scenes`. The persistent scene is not in that
            // list and survives a Single load.
            std::vector<Scene*> old;
            for (auto& s : _scenes)
                old.push_back(s.get());
            for (Scene* s : old)
                UnloadNow(s);
        }
        Scene* scene = CreateScene(l.name);
        _building = scene;
        // The builder fills the scene while `_activated` is still false; the loop below then wakes
        // the finished roots.
        SceneManager::RunBuilder(l.name, *scene);
        _building = nullptr;
        // Activation: every root wakes and enables now; starts follow in this frame's start phase.
        scene->_activated = true;
        // Walked by index with the size read each time, since an Awake or OnEnable may add roots
        // and reallocate the list.
        for (size_t i = 0; i < scene->_roots.size(); ++i) {
            GameObject* root = scene->_roots[i].get();
            if (root->_activeSelf) root->PropagateActivation(true);
        }
        // An additive load leaves the active scene alone unless there is none.
        if (!_activeScene || l.mode == LoadSceneMode::Single) SetActiveSceneInternal(scene);
        // Filled in before the two events below, so their handlers see a finished operation with
        // its scene.
        l.op->_progress = 1;
        l.op->_done = true;
        l.op->_scene = scene;
        _sceneLoaded.Raise(scene, l.mode);
        l.op->Completed.Raise(l.op.get());
    }
}

void Engine::ForEachRoot(const std::function<void(GameObject*)>& fn) const {
    // Collected before the first call, so `fn` may create, move or destroy objects; roots freed
    // meanwhile are skipped. Persistent roots come last.
    std::vector<WeakRef<GameObject>> roots;
    for (const auto& s : _scenes)
        for (const auto& r : s->_roots)
            roots.emplace_back(r.get());
    if (_persistent)
        for (const auto& r : _persistent->_roots)
            roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* g = r.Get()) fn(g);
}

// Walks names separated by '/', as in "Menu/Item[2]/Icon". Inactive objects are found, hidden ones
// are neither matched nor counted, and a part without a match gives null.
GameObject* Engine::FindByPath(std::string_view path) const {
    auto nextPart = [&](std::string_view& rest) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        return part;
    };
    auto parse = [](std::string_view part, std::string_view& name, int& index) {
        name = part;
        index = 0;
        // "Name[2]" picks the third of equal names; a name that merely ends in brackets stays a name.
        if (!part.empty() && part.back() == ']') {
            size_t open = part.rfind('[');
            // Needs a name before the bracket and at least one digit inside. "Item[2]" has its
            // bracket at 4 and 6 < 7, so one digit is read; "Item[]" (6 < 6 fails) and "[2]" stay
            // plain names.
            if (open != std::string_view::npos && open > 0 && open + 2 < part.size()) {
                std::string_view digits = part.substr(open + 1, part.size() - open - 2);
                if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    name = part.substr(0, open);
                    index = std::atoi(std::string(digits).c_str());
                }
            }
        }
    };
    std::string_view rest = path;
    std::string_view name;
    int index;
    parse(nextPart(rest), name, index);
    GameObject* cur = nullptr;
    // Equal root names are counted across all scenes in ForEachRoot's order, so the index can
    // reach into a later scene.
    int seen = 0;
    ForEachRoot([&](GameObject* root) {
        // ForEachRoot cannot stop early; once a root is found, the remaining calls return here.
        if (cur || root->IsHidden() || root->GetName() != name) return;
        if (seen++ == index) cur = root;
    });
    while (cur && !rest.empty()) {
        parse(nextPart(rest), name, index);
        GameObject* next = nullptr;
        seen = 0;
        for (const auto& ch : cur->Children()) {
            if (ch->IsHidden() || ch->GetName() != name) continue;
            if (seen++ == index) {
                next = ch.get();
                break;
            }
        }
        cur = next;
    }
    return cur;
}

std::string Engine::DumpTree() const {
    std::ostringstream out;
    std::function<void(GameObject*, int)> dump = [&](GameObject* g, int depth) {
        // Hides the whole subtree, not just this object.
        if (g->IsHidden()) return;
        out << std::string(size_t(depth) * 2, ' ') << g->GetName() << (g->ActiveSelf() ? "" : " (inactive)")
            << "\n";
        for (const auto& ch : g->Children())
            dump(ch.get(), depth + 1);
    };
    for (const auto& s : _scenes) {
        out << "[" << s->Name() << "]\n";
        for (const auto& r : s->_roots)
            dump(r.get(), 1);
    }
    out << "[" << _persistent->Name() << "]\n";
    for (const auto& r : _persistent->_roots)
        dump(r.get(), 1);
    return out.str();
}

} // namespace eng
