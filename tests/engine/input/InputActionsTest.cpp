/*
 * Drives input actions from injected pointer input and compares the phases they report, line by
 * line. A JSON definition is parsed into an asset of maps, actions and bindings; enabling an
 * action, a map or the whole asset makes it listen, and the next engine step turns queued input
 * into started, performed and canceled calls. The tests watch actions before enabling them, inject
 * input, step, and then take the recorded lines. Button, value and pass-through actions differ in
 * which phases they report, and the initial state check decides whether a value present at
 * enabling is reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"

using namespace eng;

namespace {

// Two maps, so that tests can enable one without the other. "Position" and "LatePosition" share a
// binding and differ in the initial state check, which makes the effect of that flag visible side
// by side. The bindings of "Camera" leave out the optional keys.
const char* DEFINITION = R"({
  "version": 1,
  "name": "Controls",
  "maps": [
    {"name": "Play", "id": "11111111-0000-0000-0000-000000000001",
     "actions": [
       {"name": "Press", "type": "Button", "id": "aaaaaaaa-0000-0000-0000-000000000001",
        "expectedControlType": "", "initialStateCheck": false},
       {"name": "Point", "type": "PassThrough", "id": "aaaaaaaa-0000-0000-0000-000000000002",
        "expectedControlType": "", "initialStateCheck": false},
       {"name": "Right", "type": "Button", "id": "aaaaaaaa-0000-0000-0000-000000000003",
        "expectedControlType": "", "initialStateCheck": false}],
     "bindings": [
       {"name": "", "id": "bbbbbbbb-0000-0000-0000-000000000001", "path": "<Pointer>/press", "action": "Press",
        "interactions": "", "processors": "", "groups": "", "isComposite": false, "isPartOfComposite": false},
       {"name": "", "id": "bbbbbbbb-0000-0000-0000-000000000002", "path": "<Pointer>/position", "action": "Point",
        "interactions": "", "processors": "", "groups": "", "isComposite": false, "isPartOfComposite": false},
       {"name": "", "id": "bbbbbbbb-0000-0000-0000-000000000003", "path": "<Mouse>/rightButton", "action": "Right",
        "interactions": "", "processors": "", "groups": "", "isComposite": false, "isPartOfComposite": false}]},
    {"name": "Camera", "id": "11111111-0000-0000-0000-000000000002",
     "actions": [
       {"name": "Position", "type": "Value", "id": "aaaaaaaa-0000-0000-0000-000000000004",
        "expectedControlType": "Vector2", "initialStateCheck": true},
       {"name": "LatePosition", "type": "Value", "id": "aaaaaaaa-0000-0000-0000-000000000005",
        "expectedControlType": "Vector2", "initialStateCheck": false},
       {"name": "Scroll", "type": "PassThrough", "id": "aaaaaaaa-0000-0000-0000-000000000006",
        "expectedControlType": "Vector2", "initialStateCheck": true}],
     "bindings": [
       {"name": "", "id": "bbbbbbbb-0000-0000-0000-000000000004", "path": "<Pointer>/position",
        "action": "Position"},
       {"name": "", "id": "bbbbbbbb-0000-0000-0000-000000000005", "path": "<Pointer>/position",
        "action": "LatePosition"},
       {"name": "", "id": "bbbbbbbb-0000-0000-0000-000000000006", "path": "<Mouse>/scroll", "action": "Scroll"}]}
  ],
  "controlSchemes": []
})";

// Indexed by the numeric value of the phase, so the order has to match the enum's.
const char* PHASE_NAMES[] = {"disabled", "waiting", "started", "performed", "canceled"};

// Owns an engine with input installed and an asset loaded from the definition. Members are
// destroyed in reverse order, so the asset goes before the engine that feeds it.
class InputActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Install(engine);
        auto loaded = InputActionAsset::FromJson(DEFINITION);
        // Stops the setup here on failure, since taking the value of a failed result on the next
        // line would make no sense.
        ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
        asset = std::move(loaded).Value();
    }

    /// Records every phase of the action as "name phase x,y".
    void Watch(const std::string& path) {
        InputAction* action = asset->FindAction(path);
        // A mistyped path ends here instead of in a null dereference; the path is added to the
        // failure message.
        ASSERT_NE(action, nullptr) << path;
        // Coordinates are cut to whole numbers to keep the expected lines short, so a button's
        // value of 1 reads "1,0".
        auto record = [this](const InputActionContext& c) {
            log.push_back(c.action->Name() + " " + PHASE_NAMES[int(c.phase)] + " " +
                          std::to_string(int(c.value.x)) + "," + std::to_string(int(c.value.y)));
        };
        // The fixture is the owner in all three events, so a test that adds a handler of its own
        // can use a different owner to keep them apart.
        action->Started().Add(this, record);
        action->Performed().Add(this, record);
        action->Canceled().Add(this, record);
    }
    // Hands over the lines recorded so far and empties the log, so each check sees just what
    // happened since the last one. The clear is needed because a moved-from vector has no promised
    // content.
    std::vector<std::string> Take() {
        auto out = std::move(log);
        log.clear();
        return out;
    }
    void Step() { engine.Step(1.0 / 60); }

    Engine engine;
    std::unique_ptr<InputActionAsset> asset;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(InputActionsTest, DefinitionGivesMapsActionsAndBindingsByNameAndId) {
    EXPECT_EQ(asset->Name(), "Controls");
    ASSERT_EQ(asset->Maps().size(), 2u);
    EXPECT_TRUE(asset->ControlSchemes().empty());
    EXPECT_EQ(asset->Actions().size(), 6u);
    EXPECT_EQ(asset->Bindings().size(), 6u);

    InputAction* position = asset->FindAction("Camera/Position");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Type(), InputActionType::Value);
    EXPECT_EQ(position->ExpectedControlType(), "Vector2");
    EXPECT_TRUE(position->InitialStateCheck());
    EXPECT_EQ(position->Binding().path, "<Pointer>/position");
    EXPECT_EQ(&position->Map(), asset->FindActionMap("Camera"));
    // An id is accepted with braces around it, and the map lookup below takes one without.
    EXPECT_EQ(asset->FindAction("{aaaaaaaa-0000-0000-0000-000000000004}"), position);
    EXPECT_EQ(asset->FindActionMap("11111111-0000-0000-0000-000000000001"), asset->FindActionMap("Play"));
    // A bare action name is looked up across the maps, so "Press" finds the one in "Play".
    EXPECT_EQ(asset->FindAction("Press"), asset->FindAction("Play/Press"));
    EXPECT_TRUE(asset->Contains(position));
    EXPECT_FALSE(position->Enabled());

    LogCapture logs;
    // "Position" exists in the other map; naming a map limits the search to it.
    EXPECT_EQ(asset->FindAction("Play/Position"), nullptr);
    // With true as the second argument the result is still null, and the miss is written to the
    // log with the name of the asset.
    EXPECT_EQ(asset->FindAction("Missing", true), nullptr);
    EXPECT_TRUE(logs.Contains("no action 'Missing' in 'Controls'"));
}

TEST_F(InputActionsTest, BrokenDefinitionsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each definition breaks one rule, and the reason is a part of the expected message, not the
    // full text. The last three show the limits of the format: a binding must name an action of
    // its map, an action takes one binding, and composites are refused.
    const Case cases[] = {
        {"{\"maps\": [", "not valid JSON"},
        {"[]", "not a JSON object"},
        {"{\"name\": \"x\"}", "\"maps\" is missing"},
        {R"({"maps": [{"actions": []}]})", "a map has no name"},
        {R"({"maps": [{"name": "A"}, {"name": "A"}]})", "map 'A' is defined twice"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "Go", "type": "Trigger"}]}]})",
         "unknown type 'Trigger'"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "Go", "type": "Button"}],
             "bindings": [{"path": "<Pointer>/press", "action": "Jump"}]}]})",
         "unknown action 'Jump'"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "Go", "type": "Button"}],
             "bindings": [{"path": "<Pointer>/press", "action": "Go"},
                          {"path": "<Mouse>/rightButton", "action": "Go"}]}]})",
         "'A/Go' has more than one binding"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "Go", "type": "Value"}],
             "bindings": [{"path": "2DVector", "action": "Go", "isComposite": true}]}]})",
         "composite"},
    };
    for (const auto& c : cases) {
        auto result = InputActionAsset::FromJson(c.json);
        ASSERT_FALSE(result.Ok()) << c.json;
        EXPECT_NE(result.ErrorText().find(c.reason), std::string::npos) << result.ErrorText();
    }

    // An unknown control is only a warning: the action loads and never fires.
    LogCapture logs;
    auto odd = InputActionAsset::FromJson(
        R"({"maps": [{"name": "A", "actions": [{"name": "Go", "type": "Button"}],
            "bindings": [{"path": "<Keyboard>/space", "action": "Go"}]}]})");
    // Loading succeeds, so a definition that mentions a device unknown here can still be used for
    // its other actions.
    ASSERT_TRUE(odd.Ok());
    EXPECT_TRUE(logs.Contains("unknown control path"));
    InputAction* go = odd.Value()->FindAction("Go");
    bool fired = false;
    go->Started().Add(this, [&](const InputActionContext&) { fired = true; });
    go->Enable();
    // A real press must not reach the action by accident just because it is a button.
    Input::InjectMouseButton(0, true, {5, 5});
    Step();
    EXPECT_FALSE(fired);
}

TEST_F(InputActionsTest, ButtonStartsAndPerformsOnPressAndCancelsOnRelease) {
    Watch("Play/Press");
    // Watching the right button as well shows that a left press does not reach it: no "Right" line
    // may appear until button 1 goes down.
    Watch("Play/Right");
    asset->FindActionMap("Play")->Enable();
    Step();
    EXPECT_TRUE(Take().empty());

    Input::InjectMouseButton(0, true, {10, 20});
    Step();
    EXPECT_EQ(Take(), (Lines{"Press started 1,0", "Press performed 1,0"}));
    EXPECT_TRUE(asset->FindAction("Press")->IsPressed());
    // Holding the button is no change, so a frame without input reports nothing.
    Step();
    EXPECT_TRUE(Take().empty());
    Input::InjectMouseButton(0, false, {10, 20});
    Step();
    EXPECT_EQ(Take(), (Lines{"Press canceled 0,0"}));

    // A press and release in the same frame still gives every phase; a touch is a pointer press too.
    Input::InjectTouchDown(4, {30, 30});
    Input::InjectTouchUp(4, {30, 30});
    Input::InjectMouseButton(1, true, {30, 30});
    Step();
    // The phases follow the order of the injected input, even with the press and release of the
    // touch falling into one frame. The right button stays held, so it has no canceled line.
    EXPECT_EQ(Take(), (Lines{"Press started 1,0", "Press performed 1,0", "Press canceled 0,0",
                             "Right started 1,0", "Right performed 1,0"}));
}

TEST_F(InputActionsTest, ValueActionsFollowThePointerAndTheInitialCheckReportsAtOnce) {
    // The pointer is placed before anything is enabled, so there is already a value for the
    // initial check to find.
    Input::InjectMouseMove({40, 50});
    Step();
    Watch("Camera/Position");
    Watch("Camera/LatePosition");
    asset->FindActionMap("Camera")->Enable();
    EXPECT_TRUE(Take().empty()); // reported in the next input phase, not inside Enable
    Step();
    // "LatePosition" has no initial check and stays silent until the pointer moves again.
    EXPECT_EQ(Take(), (Lines{"Position started 40,50", "Position performed 40,50"}));

    // Two moves in one frame are both reported; they are not merged into the last position.
    Input::InjectMouseMove({41, 52});
    Input::InjectMouseMove({43, 55});
    Step();
    // "Position" started with the initial check and now just performs. "LatePosition" starts with
    // the first move, at 41,52, and performs from then on.
    EXPECT_EQ(Take(),
              (Lines{"Position performed 41,52", "LatePosition started 41,52", "LatePosition performed 41,52",
                     "Position performed 43,55", "LatePosition performed 43,55"}));
    Step();
    EXPECT_TRUE(Take().empty()); // no change, no report
    EXPECT_EQ(asset->FindAction("Position")->ReadValue(), (Vec2{43, 55}));
}

TEST_F(InputActionsTest, PassThroughReportsEveryChangeZeroIncluded) {
    Watch("Camera/Scroll");
    Watch("Play/Point");
    asset->Enable();
    Step();
    // Pass-through actions have no started phase, and the initial check reports even a value of
    // zero.
    EXPECT_EQ(Take(), (Lines{"Scroll performed 0,0"})); // initial check; Point has none
    Input::InjectWheel({0, 2});
    Input::InjectMouseMove({7, 8});
    Step();
    EXPECT_EQ(Take(), (Lines{"Scroll performed 0,2", "Point performed 7,8"}));
    Step();
    // Wheel movement lasts one frame, so falling back to zero is itself a change and is reported.
    // The pointer stays where it was, so "Point" is silent.
    EXPECT_EQ(Take(), (Lines{"Scroll performed 0,0"}));
}

TEST_F(InputActionsTest, AButtonHeldWhenEnabledWaitsForTheNextPress) {
    // The button goes down while the action is still disabled, and that press must never be
    // reported.
    Input::InjectMouseButton(0, true, {1, 1});
    Step();
    Watch("Play/Press");
    asset->FindAction("Press")->Enable();
    Step();
    Input::InjectMouseButton(0, false, {1, 1});
    Step();
    // Neither enabling during the press nor its release gives a line: without a start there is
    // nothing to cancel.
    EXPECT_TRUE(Take().empty());
    Input::InjectMouseButton(0, true, {1, 1});
    Step();
    EXPECT_EQ(Take(), (Lines{"Press started 1,0", "Press performed 1,0"}));
}

TEST_F(InputActionsTest, DisablingCancelsAnActionInProgressAndStopsReports) {
    Watch("Play/Press");
    Watch("Camera/Position");
    asset->Enable();
    Input::InjectMouseButton(0, true, {5, 6});
    Step();
    // Throws away the lines of the press and of the initial position, so the next check sees just
    // what disabling does.
    Take();
    asset->FindActionMap("Play")->Disable();
    // The cancel is reported inside Disable, without waiting for a step, and carries a zero value.
    EXPECT_EQ(Take(), (Lines{"Press canceled 0,0"}));
    EXPECT_FALSE(asset->FindActionMap("Play")->Enabled());
    EXPECT_TRUE(asset->FindActionMap("Camera")->Enabled());

    Input::InjectMouseButton(0, false, {9, 9});
    Step();
    // The release also carries a position, 9,9, which moves the pointer for "Camera"; the release
    // itself no longer reaches "Press".
    EXPECT_EQ(Take(), (Lines{"Position performed 9,9"})); // the other map goes on
    asset->Disable();
    // A value action that has started stays in progress, so disabling the asset cancels it too.
    EXPECT_EQ(Take(), (Lines{"Position canceled 0,0"}));
    Input::InjectMouseMove({20, 20});
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputActionsTest, HandlersMayDisableTheirActionAndDestroyedAssetsStayQuiet) {
    InputAction* press = asset->FindAction("Press");
    Watch("Play/Press");
    // Added after the recorder, so the started line is written before this handler disables the
    // action in the middle of its own callback.
    press->Started().Add(&engine, [press](const InputActionContext&) { press->Disable(); });
    press->Enable();
    Input::InjectMouseButton(0, true, {1, 1});
    Step();
    // Turning it off mid-press cancels it, and performed never comes.
    EXPECT_EQ(Take(), (Lines{"Press started 1,0", "Press canceled 0,0"}));
    EXPECT_FALSE(press->Enabled());

    asset->Enable();
    // The asset is destroyed while its actions are enabled. The input that follows must not reach
    // them, so destruction has to undo their hold on the input system.
    asset.reset();
    Input::InjectMouseButton(0, false, {1, 1});
    Input::InjectMouseMove({3, 3});
    Step();
    EXPECT_TRUE(Take().empty());
}
