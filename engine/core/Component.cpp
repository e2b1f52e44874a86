#include "engine/core/Component.h"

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
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyHooksRun) return;
    if (enabled) {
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
    GuardedHook("OnEnable", *this, [&] { OnEnable(); });
    if (!_started && Engine::Current()) Engine::Current()->QueueStart(this);
}

void Component::DoDisable() {
    if (_enableCalled) {
        _enableCalled = false;
        GuardedHook("OnDisable", *this, [&] { OnDisable(); });
    }
    CancelAndDrop(_disableSource);
}

void Component::DoDestroyHooks() {
    if (_destroyHooksRun) return;
    DoDisable();
    _destroyHooksRun = true;
    CancelAndDrop(_disableSource);
    if (_awoken) GuardedHook("OnDestroy", *this, [&] { OnDestroy(); });
    CancelAndDrop(_destroySource);
}

} // namespace eng
