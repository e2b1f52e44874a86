/*
 * Loads the input definition, resolves its two maps and routes action phases to registered
 * receivers. The constructor builds the asset and binds one slot per map; a slot then holds plain
 * pointers into that asset beside the list of registered instances. MapActions is a view over a
 * slot, so all views of one map share the same registrations. The calls on the whole definition
 * pass through to the asset, and without one they do nothing or answer with an empty value, null,
 * false or -1.
 */
#include "frame/managers/GamePlayInput.h"

#include <algorithm>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"

namespace {

// One method takes all three phases, so a receiver has to tell them apart by the context it is
// given. A null action, meaning one the definition lacks, is skipped so that the other actions of
// the map still attach.
template <class I>
void AttachTo(eng::InputAction* action, I* instance, void (I::*method)(const eng::InputActionContext&)) {
    if (!action) return;
    action->Started().Add(instance, method);
    action->Performed().Add(instance, method);
    action->Canceled().Add(instance, method);
}

// Mirror of AttachTo: the handlers are found by the same instance and method pair, so both must be
// given exactly as they were when attaching.
template <class I>
void DetachFrom(eng::InputAction* action, I* instance, void (I::*method)(const eng::InputActionContext&)) {
    if (!action) return;
    action->Started().Remove(instance, method);
    action->Performed().Remove(instance, method);
    action->Canceled().Remove(instance, method);
}

/// The definition the game ships, used when its file cannot be read.
constexpr const char* BUILT_IN_DEFINITION = R"(
{"version": 1, "name": "GamePlayInput", "controlSchemes": [], "maps": [
 {"name": "GamePlay", "id": "4e0b7be3-5e9b-485b-b51c-d27d5f21a339",
  "actions": [
   {"name": "Select", "type": "Button", "id": "b2524682-a0e9-4bc6-96f3-e0aa52244727", "expectedControlType": "", "initialStateCheck": false},
   {"name": "Position", "type": "PassThrough", "id": "b27685ad-74ae-41eb-acbd-bfa94412f455", "expectedControlType": "", "initialStateCheck": false},
   {"name": "RightClick", "type": "Button", "id": "f427a56b-d123-4d84-a729-ed618f7f06a4", "expectedControlType": "", "initialStateCheck": false}
  ],
  "bindings": [
   {"id": "09cb2851-9283-4e47-8205-2f46985bf14e", "path": "<Pointer>/press", "action": "Select"},
   {"id": "a7070ab3-cdaf-4a12-8a66-87ad0e9e4585", "path": "<Pointer>/position", "action": "Position"},
   {"id": "84f7dd86-162c-4f4b-a27f-9afaad34ebff", "path": "<Mouse>/rightButton", "action": "RightClick"}
  ]},
 {"name": "MetaAction", "id": "e56f44d9-d375-4e94-9649-c77d5cab3ca2",
  "actions": [
   {"name": "TouchPosition", "type": "Value", "id": "988b1f53-0ca0-4784-ae2d-73c5c2342b85", "expectedControlType": "Vector2", "initialStateCheck": true},
   {"name": "TouchPress", "type": "Button", "id": "993c5810-edf5-43c2-95c4-ca1ad1b9f6c6", "expectedControlType": "", "initialStateCheck": false},
   {"name": "Scroll", "type": "PassThrough", "id": "481757f2-aa38-429c-aeaf-d79120cd4383", "expectedControlType": "Vector2", "initialStateCheck": true}
  ],
  "bindings": [
   {"id": "23374bc2-da7c-4fc6-877e-fefb0b2e5b58", "path": "<Pointer>/position", "action": "TouchPosition"},
   {"id": "ba77a0b4-1a2c-4063-b6d8-803ca242c3d4", "path": "<Pointer>/press", "action": "TouchPress"},
   {"id": "04ac3e1a-0d9e-43c7-b878-41086f4c769d", "path": "<Mouse>/scroll", "action": "Scroll"}
  ]}
]})";

// ControlSchemes returns a reference, so the empty answer has to outlive the call; a temporary
// vector would leave the caller with a dangling one.
const std::vector<std::string>& NoSchemes() {
    static const std::vector<std::string> none;
    return none;
}

} // namespace

GamePlayInput::GamePlayInput() {
    std::string path = eng::AssetRoots::ShippedPath(DEFINITION_FILE);
    auto text = eng::AssetRoots::ReadText(path);
    if (!text)
        eng::Log::WarningF("[GamePlayInput] cannot read the input actions ({}); using the built-in ones",
                           text.ErrorText());
    // Only an unreadable file leads to the built-in definition. A file that can be read but not
    // parsed is reported below and leaves the object without an asset.
    auto asset = eng::InputActionAsset::FromJson(text ? std::string_view(text.Value()) : BUILT_IN_DEFINITION);
    if (!asset) {
        eng::Log::ErrorF("[GamePlayInput] {}: {}", path, asset.ErrorText());
        return;
    }
    _asset = std::move(asset).Value();
    // The slots keep pointers to maps and actions that the asset owns, so binding comes after the
    // asset has reached its final owner.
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

// The slots are emptied before the asset goes, so no map or action pointer outlives its owner.
// Registered instances are dropped without being detached one by one. The destructor calls this
// again after an explicit call and then finds nothing left to release.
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

int GamePlayInput::FindBinding(const eng::InputBinding& bindingMask, eng::InputAction*& action) const {
    // Cleared first, so the caller reads null and not an old pointer when there is no asset to
    // search.
    action = nullptr;
    return _asset ? _asset->FindBinding(bindingMask, action) : -1;
}

std::optional<eng::InputBinding> GamePlayInput::BindingMask() const {
    // An absent asset and an asset without a mask give the same empty answer.
    return _asset ? _asset->BindingMask() : std::nullopt;
}

void GamePlayInput::SetBindingMask(std::optional<eng::InputBinding> mask) {
    if (_asset) _asset->SetBindingMask(std::move(mask));
}

std::optional<std::vector<std::string>> GamePlayInput::Devices() const {
    return _asset ? _asset->Devices() : std::nullopt;
}

void GamePlayInput::SetDevices(std::optional<std::vector<std::string>> devices) {
    if (_asset) _asset->SetDevices(std::move(devices));
}

std::vector<eng::InputAction*> GamePlayInput::Actions() const {
    return _asset ? _asset->Actions() : std::vector<eng::InputAction*>{};
}

// A missing map leaves every action of the slot null, while a missing action leaves only its own
// entry null and the rest usable.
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

// The names and methods of the entries stay, so the slot could be bound to another asset; only
// what points into the old one, and the registrations, are forgotten.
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

// The search of the list keeps an instance from being attached a second time. The list and the
// actions hold a plain pointer, so the instance must be removed before it is destroyed.
template <class I> void GamePlayInput::MapActions<I>::AddCallbacks(I* instance) {
    auto& list = _slot->callbacks;
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    Attach(instance);
}

// An instance that is not listed, null included, ends at the search and nothing is detached.
template <class I> void GamePlayInput::MapActions<I>::RemoveCallbacks(I* instance) {
    auto& list = _slot->callbacks;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    Detach(instance);
}

// The list is emptied before the new instance is added; otherwise one that was already listed
// would count as a duplicate and stay detached. With A and B listed, passing B detaches both and
// attaches B again. Passing null just removes everyone.
template <class I> void GamePlayInput::MapActions<I>::SetCallbacks(I* instance) {
    auto listed = std::move(_slot->callbacks);
    _slot->callbacks.clear();
    for (I* old : listed)
        Detach(old);
    AddCallbacks(instance);
}

// The entries hold pointers to the interface's virtual methods, so the call lands in the override
// of the registered instance.
template <class I> void GamePlayInput::MapActions<I>::Attach(I* instance) {
    for (const auto& entry : _slot->entries)
        AttachTo(entry.action, instance, entry.method);
}

template <class I> void GamePlayInput::MapActions<I>::Detach(I* instance) {
    for (const auto& entry : _slot->entries)
        DetachFrom(entry.action, instance, entry.method);
}

// The template bodies live in this source file, so the versions other files link against are
// generated here. A further callback interface needs its own pair of lines.
template struct GamePlayInput::MapSlot<IGamePlayActions>;
template struct GamePlayInput::MapSlot<IMetaActionActions>;
template class GamePlayInput::MapActions<IGamePlayActions>;
template class GamePlayInput::MapActions<IMetaActionActions>;
