#pragma once
/// Input action maps read from JSON: named actions (button, value, pass-through) bound to one pointer or
/// mouse control each, reporting started, performed and canceled phases with a value in the input phase.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/core/Event.h"

namespace eng {

class InputAction;
class InputActionMap;
class InputActionAsset;

/// Button: started and performed when pressed, canceled when released. Value: started when the control
/// leaves its default (zero), performed on every change, canceled when it returns to zero. PassThrough:
/// performed on every change, zero included; never started.
enum class InputActionType : uint8_t { Button, Value, PassThrough };

enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

/// What a phase callback receives.
struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Disabled;
    /// Buttons: x is 1 while pressed and 0 once released; position and scroll: the vector.
    Vec2 value;
    /// Unscaled time of the frame.
    double time = 0;

    bool Started() const { return phase == InputActionPhase::Started; }
    bool Performed() const { return phase == InputActionPhase::Performed; }
    bool Canceled() const { return phase == InputActionPhase::Canceled; }
    float ReadFloat() const { return value.x; }
    Vec2 ReadVec2() const { return value; }
    bool ReadButton() const { return value.x >= 0.5f; }
};

/// One binding as the definition gives it. Supported paths: "<Pointer>/press", "<Pointer>/position",
/// "<Mouse>/rightButton", "<Mouse>/scroll".
struct InputBinding {
    std::string id;
    std::string name;
    std::string path;
    /// The name of the action it drives.
    std::string action;
    std::string interactions;
    std::string processors;
    std::string groups;
};

using InputActionEvent = Event<const InputActionContext&>;

class InputAction {
public:
    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    InputActionType Type() const { return _type; }
    const std::string& ExpectedControlType() const { return _expectedControlType; }
    bool InitialStateCheck() const { return _initialStateCheck; }
    /// The action's one binding (an empty path binds nothing).
    const InputBinding& Binding() const { return _binding; }
    InputActionMap& Map() const { return *_map; }

    bool Enabled() const { return _phase != InputActionPhase::Disabled; }
    /// From the next evaluation on the action follows its control; with the initial-state check it then
    /// reports the control's current value as a change, else that value is only its starting point.
    void Enable();
    /// An action in progress (started or performed button or value) is canceled first, at once.
    void Disable();
    InputActionPhase Phase() const { return _phase; }
    /// The control's value at the last evaluation.
    Vec2 ReadValue() const { return _value; }
    bool IsPressed() const { return _value.x >= 0.5f; }

    /// Handlers are attached by identity (see Event), so removing and adding again never doubles them.
    InputActionEvent& Started() { return _started; }
    InputActionEvent& Performed() { return _performed; }
    InputActionEvent& Canceled() { return _canceled; }

    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;
    ~InputAction();

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend struct InputActionsPump;
    explicit InputAction(InputActionMap& map) : _map(&map) {}

    void Evaluate();
    /// Raises one phase; false when a handler disabled or destroyed the action meanwhile.
    bool Emit(InputActionPhase phase, Vec2 value);
    Vec2 ReadControl() const;

    InputActionMap* _map;
    std::string _name;
    std::string _id;
    InputActionType _type = InputActionType::Button;
    std::string _expectedControlType;
    bool _initialStateCheck = false;
    InputBinding _binding;
    uint8_t _control = 0;

    InputActionPhase _phase = InputActionPhase::Disabled;
    Vec2 _value;
    bool _firstEvaluation = false;
    uint64_t _serial = 0;
    InputActionEvent _started, _performed, _canceled;
};

class InputActionMap {
public:
    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    InputActionAsset& Asset() const { return *_asset; }
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }
    /// By name or id (braces around an id are allowed); null when absent.
    InputAction* FindAction(std::string_view nameOrId) const;
    /// The bindings of the map's actions, in the definition's order.
    const std::vector<InputBinding>& Bindings() const { return _bindings; }

    void Enable();
    void Disable();
    /// Enable was called on the map (or its asset) and Disable not since.
    bool Enabled() const { return _enabled; }

    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

private:
    friend class InputActionAsset;
    explicit InputActionMap(InputActionAsset& asset) : _asset(&asset) {}

    InputActionAsset* _asset;
    std::string _name;
    std::string _id;
    std::vector<std::unique_ptr<InputAction>> _actions;
    std::vector<InputBinding> _bindings;
    bool _enabled = false;
};

/// A set of action maps. Its actions are evaluated in the input phase after every applied input (and once
/// at the start of the phase), so a press and release within one frame still give every phase. Handlers may
/// enable and disable actions; destroy the asset outside its own callbacks. Main thread only. Destroying it
/// disables every action without callbacks.
class InputActionAsset {
public:
    /// {"version": 1, "name": ..., "maps": [{"name", "id", "actions": [{"name", "id", "type": "Button" |
    /// "Value" | "PassThrough", "expectedControlType", "initialStateCheck"}], "bindings": [{"name", "id",
    /// "path", "action", "interactions", "processors", "groups", "isComposite", "isPartOfComposite"}]}],
    /// "controlSchemes": []}. A failure names what is wrong; an unknown control path only warns (the
    /// action then never fires).
    static Result<std::unique_ptr<InputActionAsset>> FromJson(std::string_view text);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return _name; }
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return _maps; }
    /// By name or id; null when absent.
    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    /// By "Map/Action", by action name (the first map that has it) or by id; null when absent, with an error
    /// log when logIfMissing.
    InputAction* FindAction(std::string_view nameOrId, bool logIfMissing = false) const;
    /// Every action, map by map.
    std::vector<InputAction*> Actions() const;
    /// Every binding, map by map.
    std::vector<InputBinding> Bindings() const;
    const std::vector<std::string>& ControlSchemes() const { return _controlSchemes; }
    bool Contains(const InputAction* action) const;

    /// The index among Bindings() of the first binding that `mask` matches (every non-empty field of the mask
    /// equal, a mask group among the binding's ';'-separated groups), with its action; -1 and null when none.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;
    /// When set, only the bindings it matches drive their actions.
    const std::optional<InputBinding>& BindingMask() const { return _bindingMask; }
    void SetBindingMask(std::optional<InputBinding> mask) { _bindingMask = std::move(mask); }
    /// When set, only bindings whose control path names one of these devices ("<Mouse>/scroll" names
    /// "Mouse") drive their actions.
    const std::optional<std::vector<std::string>>& Devices() const { return _devices; }
    void SetDevices(std::optional<std::vector<std::string>> devices) { _devices = std::move(devices); }
    /// Whether a binding drives its action under the mask and the device list.
    bool Uses(const InputBinding& binding) const;

    /// Every map on or off.
    void Enable();
    void Disable();

private:
    InputActionAsset() = default;
    static bool Matches(const InputBinding& mask, const InputBinding& binding);

    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<std::string> _controlSchemes;
    std::optional<InputBinding> _bindingMask;
    std::optional<std::vector<std::string>> _devices;
};

} // namespace eng
