#pragma once
/// The game's input action definition (maps "GamePlay" and "MetaAction", read from the shipped
/// config/GamePlayInput.json) with typed access to each map's actions and callback registration.
#include <memory>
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

/// Main thread only. When the definition cannot be read or lacks a map or action, that is logged once and
/// the missing parts are null; the operations on them do nothing.
class GamePlayInput {
public:
    static constexpr const char* DEFINITION_FILE = "config/GamePlayInput.json";

    /// A light view on the "GamePlay" map.
    class GamePlayActions {
    public:
        explicit GamePlayActions(GamePlayInput& wrapper) : _wrapper(&wrapper) {}
        eng::InputAction* Select() const { return _wrapper->_gamePlaySelect; }
        eng::InputAction* Position() const { return _wrapper->_gamePlayPosition; }
        eng::InputAction* RightClick() const { return _wrapper->_gamePlayRightClick; }
        eng::InputActionMap* Get() const { return _wrapper->_gamePlay; }
        void Enable();
        void Disable();
        bool Enabled() const;
        /// Ignored for null or an instance already registered.
        void AddCallbacks(IGamePlayActions* instance);
        void RemoveCallbacks(IGamePlayActions* instance);
        /// Detaches every registered instance, then adds this one.
        void SetCallbacks(IGamePlayActions* instance);

    private:
        void Attach(IGamePlayActions* instance);
        void Detach(IGamePlayActions* instance);
        GamePlayInput* _wrapper;
    };

    /// A light view on the "MetaAction" map.
    class MetaActionActions {
    public:
        explicit MetaActionActions(GamePlayInput& wrapper) : _wrapper(&wrapper) {}
        eng::InputAction* TouchPosition() const { return _wrapper->_metaActionTouchPosition; }
        eng::InputAction* TouchPress() const { return _wrapper->_metaActionTouchPress; }
        eng::InputAction* Scroll() const { return _wrapper->_metaActionScroll; }
        eng::InputActionMap* Get() const { return _wrapper->_metaAction; }
        void Enable();
        void Disable();
        bool Enabled() const;
        void AddCallbacks(IMetaActionActions* instance);
        void RemoveCallbacks(IMetaActionActions* instance);
        void SetCallbacks(IMetaActionActions* instance);

    private:
        void Attach(IMetaActionActions* instance);
        void Detach(IMetaActionActions* instance);
        GamePlayInput* _wrapper;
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
    /// Every action, map by map.
    std::vector<eng::InputAction*> Actions() const;

    GamePlayActions GamePlay() { return GamePlayActions(*this); }
    MetaActionActions MetaAction() { return MetaActionActions(*this); }

private:
    void Bind();

    std::unique_ptr<eng::InputActionAsset> _asset;
    eng::InputActionMap* _gamePlay = nullptr;
    std::vector<IGamePlayActions*> _gamePlayActionsCallbackInterfaces;
    eng::InputAction* _gamePlaySelect = nullptr;
    eng::InputAction* _gamePlayPosition = nullptr;
    eng::InputAction* _gamePlayRightClick = nullptr;
    eng::InputActionMap* _metaAction = nullptr;
    std::vector<IMetaActionActions*> _metaActionActionsCallbackInterfaces;
    eng::InputAction* _metaActionTouchPosition = nullptr;
    eng::InputAction* _metaActionTouchPress = nullptr;
    eng::InputAction* _metaActionScroll = nullptr;
};
