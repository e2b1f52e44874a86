#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"

namespace eng {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

const std::string& Component::GetName() const {
    static const std::string none;
    return _gameObject ? _gameObject->GetName() : none;
}

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }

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
    if (!_enableCalled) return;
    _enableCalled = false;
    GuardedHook("OnDisable", *this, [&] { OnDisable(); });
}

void Component::DoDestroyHooks() {
    if (_destroyHooksRun) return;
    DoDisable();
    _destroyHooksRun = true;
    if (_awoken) GuardedHook("OnDestroy", *this, [&] { OnDestroy(); });
}

} // namespace eng
