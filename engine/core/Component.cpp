/*
 * Moves a component through awake, enable, disable and destroy, and ends the cancellation tokens
 * it handed out at the matching step. The flags are set before each hook runs, so a hook that
 * re-enters these methods sees the new state and does not run twice. DoEnable hands components
 * that have not started to the engine, which calls Start later. Cast results are kept in tables
 * shared by all objects of a concrete class.
 */
#include "engine/core/Component.h"

#include <atomic>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"

namespace eng {

namespace {
/// What a token asked for after the fact observes.
CancellationToken CanceledToken() {
    static CancellationSource source = [] {
        CancellationSource s;
        s.Cancel();
        return s;
    }();
    return source.Token();
}

void CancelAndDrop(std::unique_ptr<CancellationSource>& source) {
    if (!source) return;
    // Callbacks may ask for a new token; the old source goes first.
    std::unique_ptr<CancellationSource> gone = std::move(source);
    gone->Cancel();
}
} // namespace

size_t Component::NextQueryId() {
    static std::atomic<size_t> next{0};
    return next++;
}

ptrdiff_t Component::ResolveCast(size_t id, void* (*cast)(Component*)) {
    if (!_casts) {
        // Keyed by the concrete class: every object of it answers every cast the same way.
        static std::unordered_map<std::type_index, std::unique_ptr<std::vector<ptrdiff_t>>> tables;
        auto& table = tables[std::type_index(typeid(*this))];
        if (!table) table = std::make_unique<std::vector<ptrdiff_t>>();
        _casts = table.get();
    }
    // Ids are shared by all classes, so a table can have gaps: id 5 on an empty table makes six
    // slots, and the first five stay unknown.
    if (_casts->size() <= id) _casts->resize(id + 1, UNKNOWN_CAST);
    void* found = cast(this);
    // The distance from the Component pointer to the T pointer, which As() adds on later queries.
    // Failed casts are stored too, so a miss is also resolved once.
    ptrdiff_t offset = found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(this) : NO_CAST;
    (*_casts)[id] = offset;
    return offset;
}

Component::~Component() {
    CancelAndDrop(_disableSource);
    CancelAndDrop(_destroySource);
}

CancellationToken Component::DisableToken() {
    if (_destroyHooksRun || !IsActiveAndEnabled()) return CanceledToken();
    if (!_disableSource) _disableSource = std::make_unique<CancellationSource>();
    return _disableSource->Token();
}

CancellationToken Component::DestroyToken() {
    if (_destroyHooksRun) return CanceledToken();
    if (!_destroySource) _destroySource = std::make_unique<CancellationSource>();
    return _destroySource->Token();
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::GetName() const {
    static const std::string none;
    return _gameObject ? _gameObject->GetName() : none;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    TouchHierarchy(_gameObject);
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyHooksRun) return;
    if (enabled) {
        // Awake may disable the component again; DoEnable then finds `_enabled` false and does
        // nothing.
        if (!_awoken) DoAwake();
        DoEnable();
    } else {
        DoDisable();
    }
}

void Component::DoAwake() {
    if (_awoken) return;
    _awoken = true;
    GuardedHook("Awake", *this, [&] { Awake(); });
}

void Component::DoEnable() {
    if (_enableCalled || !_enabled) return;
    _enableCalled = true;
    TouchHierarchy(_gameObject);
    GuardedHook("OnEnable", *this, [&] { OnEnable(); });
    // Queued on each enable until Start has run, because the start phase drops entries that are
    // disabled at that moment.
    if (!_started && Engine::Current()) Engine::Current()->QueueStart(this);
}

void Component::DoDisable() {
    if (_enableCalled) {
        _enableCalled = false;
        TouchHierarchy(_gameObject);
        GuardedHook("OnDisable", *this, [&] { OnDisable(); });
    }
    CancelAndDrop(_disableSource);
}

void Component::DoDestroyHooks() {
    if (_destroyHooksRun) return;
    DoDisable();
    _destroyHooksRun = true;
    // OnDisable or a cancel callback may have asked for a fresh token while the component still
    // counted as active. With `_destroyHooksRun` set no further source can be made, so this second
    // drop ends the last one.
    CancelAndDrop(_disableSource);
    // A component that never awoke gets no OnDestroy, but its destroy token is still cancelled
    // below.
    if (_awoken) GuardedHook("OnDestroy", *this, [&] { OnDestroy(); });
    CancelAndDrop(_destroySource);
}

} // namespace eng
