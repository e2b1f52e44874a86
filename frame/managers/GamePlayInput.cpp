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
    Bind();
}

GamePlayInput::~GamePlayInput() {
    Dispose();
}

void GamePlayInput::Bind() {
    auto map = [this](const char* name) {
        eng::InputActionMap* m = _asset->FindActionMap(name);
        if (!m) eng::Log::ErrorF("[GamePlayInput] the definition has no map '{}'", name);
        return m;
    };
    auto action = [](eng::InputActionMap* m, const char* name) -> eng::InputAction* {
        if (!m) return nullptr;
        eng::InputAction* a = m->FindAction(name);
        if (!a) eng::Log::ErrorF("[GamePlayInput] the map '{}' has no action '{}'", m->Name(), name);
        return a;
    };
    _gamePlay = map("GamePlay");
    _gamePlaySelect = action(_gamePlay, "Select");
    _gamePlayPosition = action(_gamePlay, "Position");
    _gamePlayRightClick = action(_gamePlay, "RightClick");
    _metaAction = map("MetaAction");
    _metaActionTouchPosition = action(_metaAction, "TouchPosition");
    _metaActionTouchPress = action(_metaAction, "TouchPress");
    _metaActionScroll = action(_metaAction, "Scroll");
}

void GamePlayInput::Enable() {
    if (_asset) _asset->Enable();
}

void GamePlayInput::Disable() {
    if (_asset) _asset->Disable();
}

void GamePlayInput::Dispose() {
    _gamePlayActionsCallbackInterfaces.clear();
    _metaActionActionsCallbackInterfaces.clear();
    _gamePlay = _metaAction = nullptr;
    _gamePlaySelect = _gamePlayPosition = _gamePlayRightClick = nullptr;
    _metaActionTouchPosition = _metaActionTouchPress = _metaActionScroll = nullptr;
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

void GamePlayInput::GamePlayActions::Enable() {
    if (Get()) Get()->Enable();
}
void GamePlayInput::GamePlayActions::Disable() {
    if (Get()) Get()->Disable();
}
bool GamePlayInput::GamePlayActions::Enabled() const {
    return Get() && Get()->Enabled();
}

void GamePlayInput::GamePlayActions::AddCallbacks(IGamePlayActions* instance) {
    auto& list = _wrapper->_gamePlayActionsCallbackInterfaces;
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    Attach(instance);
}

void GamePlayInput::GamePlayActions::RemoveCallbacks(IGamePlayActions* instance) {
    auto& list = _wrapper->_gamePlayActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    Detach(instance);
}

void GamePlayInput::GamePlayActions::SetCallbacks(IGamePlayActions* instance) {
    auto listed = std::move(_wrapper->_gamePlayActionsCallbackInterfaces);
    _wrapper->_gamePlayActionsCallbackInterfaces.clear();
    for (IGamePlayActions* old : listed)
        Detach(old);
    AddCallbacks(instance);
}

void GamePlayInput::GamePlayActions::Attach(IGamePlayActions* instance) {
    AttachTo(Select(), instance, &IGamePlayActions::OnSelect);
    AttachTo(Position(), instance, &IGamePlayActions::OnPosition);
    AttachTo(RightClick(), instance, &IGamePlayActions::OnRightClick);
}

void GamePlayInput::GamePlayActions::Detach(IGamePlayActions* instance) {
    DetachFrom(Select(), instance, &IGamePlayActions::OnSelect);
    DetachFrom(Position(), instance, &IGamePlayActions::OnPosition);
    DetachFrom(RightClick(), instance, &IGamePlayActions::OnRightClick);
}

void GamePlayInput::MetaActionActions::Enable() {
    if (Get()) Get()->Enable();
}
void GamePlayInput::MetaActionActions::Disable() {
    if (Get()) Get()->Disable();
}
bool GamePlayInput::MetaActionActions::Enabled() const {
    return Get() && Get()->Enabled();
}

void GamePlayInput::MetaActionActions::AddCallbacks(IMetaActionActions* instance) {
    auto& list = _wrapper->_metaActionActionsCallbackInterfaces;
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    Attach(instance);
}

void GamePlayInput::MetaActionActions::RemoveCallbacks(IMetaActionActions* instance) {
    auto& list = _wrapper->_metaActionActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    Detach(instance);
}

void GamePlayInput::MetaActionActions::SetCallbacks(IMetaActionActions* instance) {
    auto listed = std::move(_wrapper->_metaActionActionsCallbackInterfaces);
    _wrapper->_metaActionActionsCallbackInterfaces.clear();
    for (IMetaActionActions* old : listed)
        Detach(old);
    AddCallbacks(instance);
}

void GamePlayInput::MetaActionActions::Attach(IMetaActionActions* instance) {
    AttachTo(TouchPosition(), instance, &IMetaActionActions::OnTouchPosition);
    AttachTo(TouchPress(), instance, &IMetaActionActions::OnTouchPress);
    AttachTo(Scroll(), instance, &IMetaActionActions::OnScroll);
}

void GamePlayInput::MetaActionActions::Detach(IMetaActionActions* instance) {
    DetachFrom(TouchPosition(), instance, &IMetaActionActions::OnTouchPosition);
    DetachFrom(TouchPress(), instance, &IMetaActionActions::OnTouchPress);
    DetachFrom(Scroll(), instance, &IMetaActionActions::OnScroll);
}
