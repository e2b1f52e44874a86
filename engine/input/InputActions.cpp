/*
 * Builds action maps from a JSON definition and turns the polled pointer and mouse state into
 * started, performed and canceled events. Enabling an action puts it in a process-wide registry,
 * and the first enable also installs the hook through which the input phase runs the pump. For
 * each registered action the pump calls Evaluate, which reads the bound control through the
 * asset's mask and device filter, compares it with the value kept from the previous pass and
 * raises events through Emit. Handlers run in the middle of that pass and may change the registry,
 * so the code looks actions up by serial again after calling out.
 */
#include "engine/input/InputActions.h"

#include <map>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace eng {
namespace {

// InputAction keeps this as a plain uint8_t that starts at 0, so NONE must stay the first
// enumerator for an unbound action to read as unbound.
enum Control : uint8_t { NONE, POINTER_PRESS, POINTER_POSITION, MOUSE_RIGHT_BUTTON, MOUSE_SCROLL };

// The match is exact and case-sensitive; any other path, the empty one included, gives NONE.
Control ParseControl(std::string_view path) {
    if (path == "<Pointer>/press") return POINTER_PRESS;
    if (path == "<Pointer>/position") return POINTER_POSITION;
    if (path == "<Mouse>/rightButton") return MOUSE_RIGHT_BUTTON;
    if (path == "<Mouse>/scroll") return MOUSE_SCROLL;
    return NONE;
}

/// Enabled actions by serial, so evaluation runs in creation order and skips actions that a handler
/// disabled or destroyed mid-pass.
struct Registry {
    // The pointers do not own their actions, so an action has to leave the map before it is freed;
    // both destructors see to that.
    std::map<uint64_t, InputAction*> enabled;
    // Incremented before use, so real serials start at 1. An action dropped before it got one
    // still has 0, and erasing 0 finds nothing.
    uint64_t nextSerial = 0;
    // The hook is installed once per process; Input::Reset leaves it in place, so it need not be
    // set again.
    bool hooked = false;
};

Registry& R() {
    static Registry registry;
    return registry;
}

// Braces are stripped from the query only: "{ab}" finds the stored id "ab". An empty stored id
// matches nothing, so an empty query cannot pick up an entry that has no id.
bool SameId(std::string_view id, std::string_view query) {
    if (query.size() >= 2 && query.front() == '{' && query.back() == '}')
        query = query.substr(1, query.size() - 2);
    return !id.empty() && id == query;
}

std::string Text(const Json& object, std::string_view key) {
    return JsonGet<std::string>(object, key, "");
}

} // namespace

/// Evaluates every enabled action (the input phase calls this through the hook).
struct InputActionsPump {
    static void Run() {
        // The serials are copied first because a handler may enable or disable actions, which
        // would invalidate an iterator over the map. An action enabled for the first time during
        // the pass is not in the copy and waits for the next one.
        std::vector<uint64_t> serials;
        serials.reserve(R().enabled.size());
        for (const auto& [serial, action] : R().enabled)
            serials.push_back(serial);
        for (uint64_t serial : serials) {
            auto it = R().enabled.find(serial);
            if (it != R().enabled.end()) it->second->Evaluate();
        }
    }
};

// Leaves the registry without raising Canceled, even when the action is in progress.
InputAction::~InputAction() {
    R().enabled.erase(_serial);
}

void InputAction::Enable() {
    if (Enabled()) return;
    if (!R().hooked) {
        R().hooked = true;
        Input::SetActionHook([] { InputActionsPump::Run(); });
    }
    _phase = InputActionPhase::Waiting;
    // Tells the next Evaluate that there is no earlier reading to compare with, since _value is
    // only the default at that point.
    _firstEvaluation = true;
    R().enabled[_serial] = this;
}

void InputAction::Disable() {
    if (!Enabled()) return;
    // A pass-through action stays in Performed after its first change, so that phase does not mean
    // something is being held and must not lead to a Canceled.
    bool inProgress = _type != InputActionType::PassThrough &&
                      (_phase == InputActionPhase::Started || _phase == InputActionPhase::Performed);
    R().enabled.erase(_serial);
    _phase = InputActionPhase::Disabled;
    _value = {};
    // Raised last, with a zero value: handlers already see the action disabled with its value
    // cleared, and nothing here touches the action after they have run.
    if (inProgress) _canceled.Raise({this, InputActionPhase::Canceled, {}, Time::UnscaledTime()});
}

Vec2 InputAction::ReadControl() const {
    // A binding that is filtered out reads as zero. If the mask or device list changes while a
    // button is held, x drops from 1 to 0 and the next evaluation cancels the action.
    if (!_map->Asset().Uses(_binding)) return {};
    switch (_control) {
    case POINTER_PRESS:
        return {Input::PointerPressed() ? 1.0f : 0.0f, 0};
    case POINTER_POSITION:
        return Input::PointerPosition();
    case MOUSE_RIGHT_BUTTON:
        return {Input::RightButtonPressed() ? 1.0f : 0.0f, 0};
    case MOUSE_SCROLL:
        // Scroll is a per-frame amount, so it is back at zero when the next input phase begins. A
        // Value action on it therefore starts and performs on a notch and is canceled at the start
        // of the following phase.
        return Input::ScrollDelta();
    default:
        return {};
    }
}

bool InputAction::Emit(InputActionPhase phase, Vec2 value) {
    // Copied because the handlers may destroy this action, after which its members cannot be read.
    uint64_t serial = _serial;
    // Canceled is reported to handlers but not stored; callers set Waiting beforehand, so Phase()
    // already shows the resting state inside the callback.
    if (phase != InputActionPhase::Canceled) _phase = phase;
    InputActionContext ctx{this, phase, value, Time::UnscaledTime()};
    InputActionEvent& event = phase == InputActionPhase::Started     ? _started
                              : phase == InputActionPhase::Performed ? _performed
                                                                     : _canceled;
    event.Raise(ctx);
    // A handler may have disabled or destroyed this action; only the registry can tell safely.
    auto it = R().enabled.find(serial);
    return it != R().enabled.end() && it->second == this;
}

// Stores the new value before raising events, so a handler that calls ReadValue gets the same
// value as in its context. Once an Emit has returned false, members must not be used again, hence
// the immediate returns.
void InputAction::Evaluate() {
    Vec2 now = ReadControl();
    Vec2 before = _value;
    bool first = _firstEvaluation;
    _firstEvaluation = false;
    _value = now;
    // On the first pass there is nothing to compare with: with the initial-state check even a zero
    // counts as a change, without it the reading only becomes the baseline.
    bool changed = first ? _initialStateCheck : now != before;
    bool active = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;

    switch (_type) {
    case InputActionType::Button: {
        bool pressed = now.x >= 0.5f;
        // Without the initial-state check, a button already held when the action is enabled counts
        // as pressed before. With x at 1 on the first pass nothing fires, the release to 0 is
        // silent too because the action is not active, and the next press gives Started and
        // Performed. With the check, the first pass itself fires both.
        bool wasPressed = first ? !_initialStateCheck && pressed : before.x >= 0.5f;
        if (pressed && !wasPressed && !active) {
            if (!Emit(InputActionPhase::Started, now)) return;
            Emit(InputActionPhase::Performed, now);
        } else if (!pressed && active) {
            _phase = InputActionPhase::Waiting;
            Emit(InputActionPhase::Canceled, now);
        }
        break;
    }
    case InputActionType::Value: {
        if (!changed) break;
        // Only an exact zero vector counts as at rest. A pointer moving from (5, 3) to (6, 3)
        // performs, while one reaching (0, 0) cancels the action.
        bool actuated = now != Vec2{};
        if (actuated) {
            // Started comes only on leaving rest; further changes while active give Performed
            // alone.
            if (!active && !Emit(InputActionPhase::Started, now)) return;
            Emit(InputActionPhase::Performed, now);
        } else if (active) {
            _phase = InputActionPhase::Waiting;
            Emit(InputActionPhase::Canceled, now);
        }
        break;
    }
    case InputActionType::PassThrough:
        if (changed) Emit(InputActionPhase::Performed, now);
        break;
    }
}

// Returns the first action in definition order whose name or id fits, so a name match further down
// does not win over an earlier id match.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& a : _actions)
        if (a->Name() == nameOrId || SameId(a->Id(), nameOrId)) return a.get();
    return nullptr;
}

// Actions that are already enabled keep their phase and value. Enabling or disabling a single
// action does not alter the map's own flag.
void InputActionMap::Enable() {
    _enabled = true;
    for (const auto& a : _actions)
        a->Enable();
}

void InputActionMap::Disable() {
    _enabled = false;
    for (const auto& a : _actions)
        a->Disable();
}

// Returns at the first error; the unique_ptrs then free whatever was built. Nothing is enabled
// while parsing, so the registry holds no pointer into a failed asset.
Result<std::unique_ptr<InputActionAsset>> InputActionAsset::FromJson(std::string_view text) {
    auto parsed = ParseJson(text);
    if (!parsed)
        return Fail("not valid JSON at byte " + std::to_string(parsed.Err().position) + ": " +
                    parsed.Err().message);
    const Json& root = parsed.Value();
    if (!root.is_object()) return Fail("the definition is not a JSON object");
    // The constructor is private, which rules out make_unique. Maps keep a pointer to this heap
    // object, and it stays valid when the unique_ptr is moved to the caller.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->_name = Text(root, "name");

    if (const Json* schemes = JsonFind(root, "controlSchemes"); schemes && schemes->is_array())
        for (const auto& scheme : *schemes)
            asset->_controlSchemes.push_back(Text(scheme, "name"));

    // Unlike the scheme list, this one is required, though it may be empty.
    const Json* maps = JsonFind(root, "maps");
    if (!maps || !maps->is_array()) return Fail("\"maps\" is missing or not a list");
    for (const auto& m : *maps) {
        std::unique_ptr<InputActionMap> map(new InputActionMap(*asset));
        map->_name = Text(m, "name");
        map->_id = Text(m, "id");
        if (map->_name.empty()) return Fail("a map has no name");
        // The lookup covers ids as well, so a name equal to an earlier map's id is rejected too.
        if (asset->FindActionMap(map->_name)) return Fail("map '" + map->_name + "' is defined twice");

        if (const Json* actions = JsonFind(m, "actions"); actions && actions->is_array()) {
            for (const auto& a : *actions) {
                std::unique_ptr<InputAction> action(new InputAction(*map));
                action->_name = Text(a, "name");
                action->_id = Text(a, "id");
                std::string where = "action '" + map->_name + "/" + action->_name + "'";
                if (action->_name.empty())
                    return Fail("map '" + map->_name + "' has an action without a name");
                if (map->FindAction(action->_name)) return Fail(where + " is defined twice");
                std::string type = Text(a, "type");
                if (type == "Button")
                    action->_type = InputActionType::Button;
                else if (type == "Value")
                    action->_type = InputActionType::Value;
                else if (type == "PassThrough")
                    action->_type = InputActionType::PassThrough;
                else
                    return Fail(where + " has the unknown type '" + type + "'");
                action->_expectedControlType = Text(a, "expectedControlType");
                action->_initialStateCheck = JsonGet(a, "initialStateCheck", false);
                // Serials are shared by all assets, so evaluation order follows the definitions
                // and the order of loading, not the order of enabling.
                action->_serial = ++R().nextSerial;
                map->_actions.push_back(std::move(action));
            }
        }

        // Read after the actions, because each binding has to resolve to an action that already
        // exists in this map.
        if (const Json* bindings = JsonFind(m, "bindings"); bindings && bindings->is_array()) {
            for (const auto& b : *bindings) {
                InputBinding binding{Text(b, "id"),     Text(b, "name"),         Text(b, "path"),
                                     Text(b, "action"), Text(b, "interactions"), Text(b, "processors"),
                                     Text(b, "groups")};
                std::string where = "binding '" + binding.path + "' of map '" + map->_name + "'";
                if (JsonGet(b, "isComposite", false) || JsonGet(b, "isPartOfComposite", false))
                    return Fail(where + " is a composite, which is not supported");
                InputAction* action = map->FindAction(binding.action);
                if (!action) return Fail(where + " names the unknown action '" + binding.action + "'");
                // An earlier binding with a non-empty path counts even when its control was
                // unknown.
                if (!action->_binding.path.empty() || action->_control != NONE)
                    return Fail("action '" + map->_name + "/" + action->_name +
                                "' has more than one binding");
                action->_control = ParseControl(binding.path);
                if (action->_control == NONE)
                    Log::WarningF("[InputActions] {}: unknown control path; the action never fires", where);
                // Copied into the action before the move below empties the local; the action and
                // the map each hold their own binding.
                action->_binding = binding;
                map->_bindings.push_back(std::move(binding));
            }
        }
        asset->_maps.push_back(std::move(map));
    }
    return asset;
}

// Takes every action of every map out of the registry before any of them is freed, raising no
// events. The erase in each action's own destructor then finds nothing.
InputActionAsset::~InputActionAsset() {
    for (const auto& m : _maps)
        for (const auto& a : m->_actions) {
            R().enabled.erase(a->_serial);
            a->_phase = InputActionPhase::Disabled;
        }
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    for (const auto& m : _maps)
        if (m->Name() == nameOrId || SameId(m->Id(), nameOrId)) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool logIfMissing) const {
    // Splits at the first slash: "Player/Jump" looks for "Jump" in the map "Player". Either part
    // may be an id. A query with a slash is not tried as a plain action name afterwards.
    if (size_t slash = nameOrId.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* a = map->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (const auto& m : _maps)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (logIfMissing) Log::ErrorF("[InputActions] no action '{}' in '{}'", nameOrId, _name);
    return nullptr;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : _maps)
        for (const auto& a : m->Actions())
            out.push_back(a.get());
    return out;
}

std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> out;
    for (const auto& m : _maps)
        out.insert(out.end(), m->Bindings().begin(), m->Bindings().end());
    return out;
}

// Compares addresses without dereferencing the argument, so null just gives false.
bool InputActionAsset::Contains(const InputAction* action) const {
    for (const auto& m : _maps)
        for (const auto& a : m->Actions())
            if (a.get() == action) return true;
    return false;
}

// An empty mask field accepts anything, so a wholly empty mask matches every binding. The mask's
// interactions and processors are not looked at.
bool InputActionAsset::Matches(const InputBinding& mask, const InputBinding& binding) {
    auto same = [](const std::string& want, const std::string& have) { return want.empty() || want == have; };
    if (!same(mask.id, binding.id) || !same(mask.name, binding.name) || !same(mask.path, binding.path) ||
        !same(mask.action, binding.action))
        return false;
    if (mask.groups.empty()) return true;
    std::string_view groups = binding.groups;
    // Compares whole entries: for groups "Touch;Mouse" the mask "Mouse" fails on "Touch" and
    // matches on the second round, while "Mou" matches neither. A mask group containing ';' cannot
    // match.
    while (!groups.empty()) {
        const size_t end = groups.find(';');
        if (groups.substr(0, end) == mask.groups) return true;
        groups = end == std::string_view::npos ? std::string_view() : groups.substr(end + 1);
    }
    return false;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    // Runs on across maps in the order Bindings() uses, so with two bindings in the first map, the
    // first one of the second map has index 2.
    int index = 0;
    for (const auto& m : _maps)
        for (const InputBinding& binding : m->Bindings()) {
            if (Matches(mask, binding)) {
                action = m->FindAction(binding.action);
                return index;
            }
            ++index;
        }
    action = nullptr;
    return -1;
}

bool InputActionAsset::Uses(const InputBinding& binding) const {
    if (_bindingMask && !Matches(*_bindingMask, binding)) return false;
    // No list means no device limit, whereas a list that is set but empty turns every binding off.
    if (!_devices) return true;
    const std::string_view path = binding.path;
    const size_t close = path.find('>');
    if (path.empty() || path.front() != '<' || close == std::string_view::npos) return false;
    // For "<Mouse>/scroll" the '>' is at 6, so the five characters from 1 give "Mouse". Names must
    // be equal: allowing "Mouse" does not let "<Pointer>/press" through.
    const std::string_view device = path.substr(1, close - 1);
    for (const std::string& allowed : *_devices)
        if (allowed == device) return true;
    return false;
}

void InputActionAsset::Enable() {
    for (const auto& m : _maps)
        m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : _maps)
        m->Disable();
}

} // namespace eng
