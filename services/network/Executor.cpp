/*
 * Starts each delayed action as a coroutine whose stop token is linked to the lifetime of one
 * runner component. The static list holds a handle for each action that is still pending or
 * running. An action leaves the list by finishing, by being cancelled or when the runner is
 * destroyed, and only finishing marks its handle as finished. A lost runner is created again by
 * the next delayed call.
 */
#include "services/network/Executor.h"

#include <algorithm>

#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// Parameters are taken by value so that they live in the coroutine across the wait. The handle is
// weak, so the routine itself does not keep the entry alive.
eng::Task<> DelayRoutine(double delaySeconds, std::function<void()> process,
                         std::weak_ptr<DelayedExecution> handle,
                         std::function<void(const DelayedExecution*)> finished) {
    co_await eng::Delay(delaySeconds);
    try {
        process();
    } catch (...) {
    }
    // Reached even when the action threw, so a failed action also counts as finished. If the
    // action cancelled its own handle, Forget no longer finds the entry and leaves it unfinished.
    if (auto execution = handle.lock()) finished(execution.get());
}

} // namespace

void ExecuteRunner::OnDestroy() {
    // Cancelling first stops the waiting routines through their linked tokens; the executor then
    // drops its entries.
    _lifetime.Cancel();
    Executor::OnRunnerDestroyed(this);
}

void Executor::Initialize() {
    // The flag alone is not enough: the runner may be gone while it is still set, and then a new
    // one is made.
    if (_isInitialized && _executeRunner.IsUsable()) return;
    eng::GameObject* object = eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), OBJECT_NAME);
    if (!object) return;
    _executeRunner = object->AddComponent<ExecuteRunner>();
    _isInitialized = true;
}

DelayHandle Executor::CallDelayExecute(float delaySeconds, std::function<void()> process) {
    if (!_isInitialized || !_executeRunner.IsUsable()) Initialize();
    if (!process) return nullptr;
    ExecuteRunner* runner = _executeRunner.Get();
    if (!runner) return nullptr;
    auto handle = std::make_shared<DelayedExecution>();
    handle->_stop = eng::CancellationSource::CreateLinked({runner->Lifetime()});
    eng::Task<> routine = DelayRoutine(delaySeconds, std::move(process), handle, &Executor::Forget);
    routine.StopOn(handle->_stop.Token());
    routine.Forget("Executor delayed action");
    // Adding the entry after the start works because the delay lasts at least one frame, so Forget
    // cannot look for it earlier.
    _activeRoutines.push_back(handle);
    return handle;
}

void Executor::CancelDelayExecute(const DelayHandle& handle) {
    if (!handle || !_isInitialized) return;
    auto it = std::find(_activeRoutines.begin(), _activeRoutines.end(), handle);
    if (it == _activeRoutines.end()) return;
    handle->_stop.Cancel();
    _activeRoutines.erase(it);
}

void Executor::CancelAllDelayExecute() {
    if (!_isInitialized) return;
    // The list is moved out first, so that code run by a cancellation can change _activeRoutines
    // without disturbing this loop.
    auto routines = std::move(_activeRoutines);
    _activeRoutines.clear();
    for (const auto& routine : routines)
        routine->_stop.Cancel();
}

void Executor::Forget(const DelayedExecution* execution) {
    auto it = std::find_if(_activeRoutines.begin(), _activeRoutines.end(),
                           [&](const DelayHandle& h) { return h.get() == execution; });
    if (it == _activeRoutines.end()) return;
    (*it)->_finished = true;
    _activeRoutines.erase(it);
}

void Executor::OnRunnerDestroyed(ExecuteRunner* runner) {
    // A runner that is no longer the current one must not clear the state belonging to its
    // successor.
    if (_executeRunner.Get() != runner) return;
    _isInitialized = false;
    _activeRoutines.clear();
    _executeRunner.Reset();
}

void Executor::ResetForTests() {
    CancelAllDelayExecute();
    if (ExecuteRunner* runner = _executeRunner.Get())
        eng::GameObject::DestroyImmediate(runner->GetGameObject());
    _executeRunner.Reset();
    _activeRoutines.clear();
    _isInitialized = false;
}
