#include "frame/managers/GamePlayInput.h"

#include <algorithm>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"

namespace {

template <class I>
void AttachTo(eng::InputAction* action, I* instance, void (I::*method)(const eng::InputActionContext&)) {
    if (!action) return;
    action->Started().Add(instance, method);
    action->Performed().Add(instance, method);
    action->Canceled().Add(instance, method);
}

template <class I>
void DetachFrom(eng::InputAction* action, I* instance, void (I::*method)(const eng::InputActionContext&)) {
    if (!action) return;
    action->Started().Remove(instance, method);
    action->Performed().Remove(instance, method);
    action->Canceled().Remove(instance, method);
}

const std::vector<std::string>& NoSchemes() {
    static const std::vector<std::string> none;
    return none;
}

} // namespace

GamePlayInput::GamePlayInput() {
    std::string path = eng::AssetRoots::ShippedPath(DEFINITION_FILE);
    auto text = eng::AssetRoots::ReadText(path);
    if (!text) {
        eng::Log::ErrorF("[GamePlayInput] cannot read the input actions: {}", text.ErrorText());
        return;
    }
    auto asset = eng::InputActionAsset::FromJson(text.Value());
    if (!asset) {
        eng::Log::ErrorF("[GamePlayInput] {}: {}", path, asset.ErrorText());
        return;
    }
    _asset = std::move(asset).Value();
    _gamePlay.Bind(*_asset);
    _metaAction.Bind(*_asset);
}

GamePlayInput::~GamePlayInput() {
    Dispose();
}

void GamePlayInput::Enable() {
    if (_asset) _asset->Enable();
}

void GamePlayInput::Disable() {
    if (_asset) _asset->Disable();
}

void GamePlayInput::Dispose() {
    _gamePlay.Clear();
    _metaAction.Clear();
    _asset.reset();
}

std::vector<eng::InputBinding> GamePlayInput::Bindings() const {
    return _asset ? _asset->Bindings() : std::vector<eng::InputBinding>{};
}

eng::InputAction* GamePlayInput::FindAction(std::string_view nameOrId, bool logIfMissing) const {
    return _asset ? _asset->FindAction(nameOrId, logIfMissing) : nullptr;
}

const std::vector<std::string>& GamePlayInput::ControlSchemes() const {
    return _asset ? _asset->ControlSchemes() : NoSchemes();
}

bool GamePlayInput::Contains(const eng::InputAction* action) const {
    return _asset && _asset->Contains(action);
}

std::vector<eng::InputAction*> GamePlayInput::Actions() const {
    return _asset ? _asset->Actions() : std::vector<eng::InputAction*>{};
}

template <class I> void GamePlayInput::MapSlot<I>::Bind(eng::InputActionAsset& asset) {
    map = asset.FindActionMap(name);
    if (!map) {
        eng::Log::ErrorF("[GamePlayInput] the definition has no map '{}'", name);
        return;
    }
    for (Entry& entry : entries) {
        entry.action = map->FindAction(entry.name);
        if (!entry.action)
            eng::Log::ErrorF("[GamePlayInput] the map '{}' has no action '{}'", map->Name(), entry.name);
    }
}

template <class I> void GamePlayInput::MapSlot<I>::Clear() {
    callbacks.clear();
    map = nullptr;
    for (Entry& entry : entries)
        entry.action = nullptr;
}

template <class I> void GamePlayInput::MapActions<I>::Enable() {
    if (Get()) Get()->Enable();
}

template <class I> void GamePlayInput::MapActions<I>::Disable() {
    if (Get()) Get()->Disable();
}

template <class I> bool GamePlayInput::MapActions<I>::Enabled() const {
    return Get() && Get()->Enabled();
}

template <class I> void GamePlayInput::MapActions<I>::AddCallbacks(I* instance) {
    auto& list = _slot->callbacks;
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    Attach(instance);
}

template <class I> void GamePlayInput::MapActions<I>::RemoveCallbacks(I* instance) {
    auto& list = _slot->callbacks;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    Detach(instance);
}

template <class I> void GamePlayInput::MapActions<I>::SetCallbacks(I* instance) {
    auto listed = std::move(_slot->callbacks);
    _slot->callbacks.clear();
    for (I* old : listed)
        Detach(old);
    AddCallbacks(instance);
}

template <class I> void GamePlayInput::MapActions<I>::Attach(I* instance) {
    for (const auto& entry : _slot->entries)
        AttachTo(entry.action, instance, entry.method);
}

template <class I> void GamePlayInput::MapActions<I>::Detach(I* instance) {
    for (const auto& entry : _slot->entries)
        DetachFrom(entry.action, instance, entry.method);
}

template struct GamePlayInput::MapSlot<IGamePlayActions>;
template struct GamePlayInput::MapSlot<IMetaActionActions>;
template class GamePlayInput::MapActions<IGamePlayActions>;
template class GamePlayInput::MapActions<IMetaActionActions>;
