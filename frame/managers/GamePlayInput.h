#pragma once
/// The game's input action definition (maps "GamePlay" and "MetaAction", read from the shipped
/// config/GamePlayInput.json) with typed access to each map's actions and callback registration.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActions.h"

/// Receives the phases of the "GamePlay" map.
class IGamePlayActions {
public:
    virtual ~IGamePlayActions() = default;
    virtual void OnSelect(const eng::InputActionContext& context) = 0;
    virtual void OnPosition(const eng::InputActionContext& context) = 0;
    virtual void OnRightClick(const eng::InputActionContext& context) = 0;
};

/// Receives the phases of the "MetaAction" map.
class IMetaActionActions {
public:
    virtual ~IMetaActionActions() = default;
    virtual void OnTouchPosition(const eng::InputActionContext& context) = 0;
    virtual void OnTouchPress(const eng::InputActionContext& context) = 0;
    virtual void OnScroll(const eng::InputActionContext& context) = 0;
};

/// Main thread only. Without its file the built-in definition is used. When the definition lacks a map or
/// action, that is logged once and the missing parts are null; the operations on them do nothing.
class GamePlayInput {
public:
    static constexpr const char* DEFINITION_FILE = "config/GamePlayInput.json";

    /// One map of the definition: its actions, each with the method of I that receives its phases, and the
    /// instances registered for them.
    template <class I> struct MapSlot {
        using Method = void (I::*)(const eng::InputActionContext&);
        struct Entry {
            const char* name;
            Method method;
            eng::InputAction* action = nullptr;
        };
        const char* name;
        std::vector<Entry> entries;
        eng::InputActionMap* map = nullptr;
        std::vector<I*> callbacks;

        /// Finds the map and its actions in the asset, logging each one missing.
        void Bind(eng::InputActionAsset& asset);
        /// Forgets the map, its actions and the registered instances.
        void Clear();
    };

    /// A light view on one map.
    template <class I> class MapActions {
    public:
        explicit MapActions(MapSlot<I>& slot) : _slot(&slot) {}
        eng::InputActionMap* Get() const { return _slot->map; }
        void Enable();
        void Disable();
        bool Enabled() const;
        /// Ignored for null or an instance already registered.
        void AddCallbacks(I* instance);
        void RemoveCallbacks(I* instance);
        /// Detaches every registered instance, then adds this one.
        void SetCallbacks(I* instance);

    protected:
        eng::InputAction* Action(size_t index) const { return _slot->entries[index].action; }

    private:
        void Attach(I* instance);
        void Detach(I* instance);
        MapSlot<I>* _slot;
    };

    /// The "GamePlay" map.
    class GamePlayActions : public MapActions<IGamePlayActions> {
    public:
        using MapActions::MapActions;
        eng::InputAction* Select() const { return Action(0); }
        eng::InputAction* Position() const { return Action(1); }
        eng::InputAction* RightClick() const { return Action(2); }
    };

    /// The "MetaAction" map.
    class MetaActionActions : public MapActions<IMetaActionActions> {
    public:
        using MapActions::MapActions;
        eng::InputAction* TouchPosition() const { return Action(0); }
        eng::InputAction* TouchPress() const { return Action(1); }
        eng::InputAction* Scroll() const { return Action(2); }
    };

    GamePlayInput();
    ~GamePlayInput();
    GamePlayInput(const GamePlayInput&) = delete;
    GamePlayInput& operator=(const GamePlayInput&) = delete;

    /// Every map on or off.
    void Enable();
    void Disable();
    /// Destroys the action asset; every action and map reads null afterwards.
    void Dispose();

    eng::InputActionAsset* Asset() const { return _asset.get(); }
    std::vector<eng::InputBinding> Bindings() const;
    /// By "Map/Action", action name or id; logIfMissing logs an error for a miss.
    eng::InputAction* FindAction(std::string_view nameOrId, bool logIfMissing = false) const;
    const std::vector<std::string>& ControlSchemes() const;
    bool Contains(const eng::InputAction* action) const;
    /// The index of the first binding the mask matches and its action; -1 and null when none.
    int FindBinding(const eng::InputBinding& bindingMask, eng::InputAction*& action) const;
    /// Only the bindings the mask matches drive their actions; none lets every binding.
    std::optional<eng::InputBinding> BindingMask() const;
    void SetBindingMask(std::optional<eng::InputBinding> mask);
    /// Only bindings of these devices ("Pointer", "Mouse") drive their actions; none lets every device.
    std::optional<std::vector<std::string>> Devices() const;
    void SetDevices(std::optional<std::vector<std::string>> devices);
    /// Every action, map by map.
    std::vector<eng::InputAction*> Actions() const;

    GamePlayActions GamePlay() { return GamePlayActions(_gamePlay); }
    MetaActionActions MetaAction() { return MetaActionActions(_metaAction); }

private:
    std::unique_ptr<eng::InputActionAsset> _asset;
    MapSlot<IGamePlayActions> _gamePlay{"GamePlay",
                                        {{"Select", &IGamePlayActions::OnSelect},
                                         {"Position", &IGamePlayActions::OnPosition},
                                         {"RightClick", &IGamePlayActions::OnRightClick}}};
    MapSlot<IMetaActionActions> _metaAction{"MetaAction",
                                            {{"TouchPosition", &IMetaActionActions::OnTouchPosition},
                                             {"TouchPress", &IMetaActionActions::OnTouchPress},
                                             {"Scroll", &IMetaActionActions::OnScroll}}};
};
