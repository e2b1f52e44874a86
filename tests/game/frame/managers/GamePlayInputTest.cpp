/*
 * Checks the GamePlayInput wrapper by injecting mouse input and reading which callbacks fire.
 * Recorder turns each callback into a text line in a log held by the fixture, so one vector
 * comparison covers the action, its phase and the order. The driving tests register recorders,
 * enable the maps, inject events, step the harness and only then take the log, which empties it
 * for the next check. The remaining tests look at the definition itself: its ids, bindings and
 * lookups, the fallback when the asset file is absent, and the state after disposal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "frame/managers/GamePlayInput.h"

namespace {

// Indexed by the numeric value of the context's phase, so the order here has to match the phase
// enum. A reordered enum would mislabel lines, and a value above 4 would read past the end.
const char* PHASES[] = {"disabled", "waiting", "started", "performed", "canceled"};

/// Writes "<who> <callback> <phase>" for every phase it is told about.
class Recorder final : public IGamePlayActions, public IMetaActionActions {
public:
    // Keeps a pointer to the caller's log without owning it, so the log has to outlive the
    // recorder. Recorders with different names can share one log and still be told apart.
    Recorder(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(&log) {}
    void OnSelect(const eng::InputActionContext& c) override { Write("Select", c); }
    void OnPosition(const eng::InputActionContext& c) override { Write("Position", c); }
    void OnRightClick(const eng::InputActionContext& c) override { Write("RightClick", c); }
    void OnTouchPosition(const eng::InputActionContext& c) override { Write("TouchPosition", c); }
    void OnTouchPress(const eng::InputActionContext& c) override { Write("TouchPress", c); }
    void OnScroll(const eng::InputActionContext& c) override { Write("Scroll", c); }

private:
    void Write(const char* what, const eng::InputActionContext& c) {
        _log->push_back(_name + " " + what + " " + PHASES[int(c.phase)]);
    }
    std::string _name;
    std::vector<std::string>* _log;
};

class GamePlayInputTest : public ::testing::Test {
protected:
    // Hands over the lines gathered since the last call. A moved-from vector is left in an
    // unspecified state, so the explicit clear is what guarantees an empty log afterwards.
    std::vector<std::string> Take() {
        auto out = std::move(log);
        log.clear();
        return out;
    }

    eng::Harness h;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(GamePlayInputTest, TheShippedDefinitionHasBothMapsWithFixedIds) {
    GamePlayInput input;
    ASSERT_NE(input.Asset(), nullptr);
    EXPECT_EQ(input.Asset()->Name(), "GamePlayInput");
    EXPECT_TRUE(input.ControlSchemes().empty());
    EXPECT_EQ(input.GamePlay().Get()->Name(), "GamePlay");
    EXPECT_EQ(input.MetaAction().Get()->Name(), "MetaAction");

    struct Expected {
        eng::InputAction* action;
        eng::InputActionType type;
        const char* control;
        bool initialCheck;
        const char* path;
    };
    const Expected expected[] = {
        {input.GamePlay().Select(), eng::InputActionType::Button, "", false, "<Pointer>/press"},
        {input.GamePlay().Position(), eng::InputActionType::PassThrough, "", false, "<Pointer>/position"},
        {input.GamePlay().RightClick(), eng::InputActionType::Button, "", false, "<Mouse>/rightButton"},
        {input.MetaAction().TouchPosition(), eng::InputActionType::Value, "Vector2", true,
         "<Pointer>/position"},
        {input.MetaAction().TouchPress(), eng::InputActionType::Button, "", false, "<Pointer>/press"},
        {input.MetaAction().Scroll(), eng::InputActionType::PassThrough, "Vector2", true, "<Mouse>/scroll"},
    };
    // Starts with the 2 map ids; the loop adds 6 action ids and 6 binding ids. The set drops
    // duplicates, so 2 + 6 + 6 = 14 is reached only if no two ids are equal.
    std::set<std::string> ids{input.GamePlay().Get()->Id(), input.MetaAction().Get()->Id()};
    for (const auto& e : expected) {
        ASSERT_NE(e.action, nullptr);
        SCOPED_TRACE(e.action->Name());
        EXPECT_EQ(e.action->Type(), e.type);
        EXPECT_EQ(e.action->ExpectedControlType(), e.control);
        EXPECT_EQ(e.action->InitialStateCheck(), e.initialCheck);
        EXPECT_EQ(e.action->Binding().path, e.path);
        EXPECT_TRUE(e.action->Binding().name.empty());
        EXPECT_TRUE(input.Contains(e.action));
        EXPECT_EQ(input.FindAction(e.action->Id()), e.action);
        ids.insert(e.action->Id());
        ids.insert(e.action->Binding().id);
    }
    EXPECT_EQ(ids.size(), 14u); // every map, action and binding has its own id
    for (const auto& id : ids)
        EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(input.Actions().size(), 6u);
    EXPECT_EQ(input.Bindings().size(), 6u);
    // The lookup that took an action's id in the loop also takes a map and action name joined by a
    // slash.
    EXPECT_EQ(input.FindAction("MetaAction/TouchPress"), input.MetaAction().TouchPress());
}

TEST_F(GamePlayInputTest, APointerDrivesBothMapsAndOnlyValueChecksReportAtEnable) {
    GamePlayInput input;
    Recorder recorder("r", log);
    input.GamePlay().AddCallbacks(&recorder);
    input.MetaAction().AddCallbacks(&recorder);
    eng::Input::InjectMouseMove({100, 200});
    h.Step();
    // The pointer was moved and stepped before enabling, so no new event follows. The lines come
    // from actions with an initial state check, TouchPosition and Scroll; Position reads the same
    // control as TouchPosition without that check and stays silent.
    input.Enable();
    EXPECT_TRUE(input.GamePlay().Enabled());
    h.Step();
    EXPECT_EQ(Take(), (Lines{"r TouchPosition started", "r TouchPosition performed", "r Scroll performed"}));

    eng::Input::InjectMouseButton(0, true, {100, 200});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"r Select started", "r Select performed", "r TouchPress started",
                             "r TouchPress performed"}));
    // TouchPosition has already started, so a move only performs it again. Position is a
    // pass-through action and shows no started line at all.
    eng::Input::InjectMouseMove({110, 210});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"r Position performed", "r TouchPosition performed"}));
    // Three events injected before a single step are reported in the order of injection, a release
    // showing as canceled.
    eng::Input::InjectMouseButton(0, false, {110, 210});
    eng::Input::InjectMouseButton(1, true, {110, 210});
    eng::Input::InjectWheel({0, 1});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"r Select canceled", "r TouchPress canceled", "r RightClick started",
                             "r RightClick performed", "r Scroll performed"}));

    input.Disable();
    EXPECT_FALSE(input.MetaAction().Enabled());
    // The right button is still down when the maps are disabled, so any lines logged by Disable
    // are dropped here, leaving the last check to the move alone.
    Take();
    eng::Input::InjectMouseMove({5, 5});
    h.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(GamePlayInputTest, CallbackInstancesAreAddedOnceRemovedAndReplaced) {
    GamePlayInput input;
    Recorder a("a", log);
    Recorder b("b", log);
    auto meta = input.MetaAction();
    meta.AddCallbacks(&a);
    // The repeat and the null are ignored: a second entry for the same recorder would double each
    // of its lines below.
    meta.AddCallbacks(&a);
    meta.AddCallbacks(nullptr);
    meta.Enable();
    h.Step();
    // Drops anything reported on enabling. The press that follows carries the position {1, 1},
    // which is why TouchPosition reports ahead of TouchPress.
    Take();
    eng::Input::InjectMouseButton(0, true, {1, 1});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"a TouchPosition started", "a TouchPosition performed", "a TouchPress started",
                             "a TouchPress performed"}));

    // Replaces the whole list in mid-press, so the second recorder receives the cancel of a press
    // whose start went to the first.
    meta.SetCallbacks(&b);
    eng::Input::InjectMouseButton(0, false, {1, 1});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"b TouchPress canceled"}));

    meta.RemoveCallbacks(&a); // not listed any more: nothing happens
    meta.AddCallbacks(&a);
    meta.RemoveCallbacks(&b);
    eng::Input::InjectMouseMove({4, 4});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"a TouchPosition performed"}));
}

TEST_F(GamePlayInputTest, DisposeLeavesNoActionsBehind) {
    GamePlayInput input;
    Recorder r("r", log);
    input.MetaAction().AddCallbacks(&r);
    input.Enable();
    input.Dispose();
    EXPECT_EQ(input.Asset(), nullptr);
    EXPECT_EQ(input.MetaAction().TouchPress(), nullptr);
    EXPECT_FALSE(input.MetaAction().Enabled());
    // Enabling and registering must stay callable after Dispose and do nothing, so the press below
    // has no action to drive.
    input.Enable();
    input.MetaAction().AddCallbacks(&r);
    eng::Input::InjectMouseButton(0, true, {3, 3});
    h.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(GamePlayInputTest, WithoutItsFileTheBuiltInDefinitionServes) {
    std::vector<std::pair<std::string, std::string>> shipped;
    for (const auto& binding : GamePlayInput().Bindings())
        shipped.emplace_back(binding.id, binding.action + " " + binding.path);
    const std::string root = eng::AssetRoots::Shipped();
    eng::AssetRoots::SetShipped(testing::TempDir() + "/no-assets");
    // Has to exist before the input is built, because the fallback message is logged during
    // construction.
    eng::LogCapture capture;
    GamePlayInput input;
    // Restored before the first ASSERT, which leaves the test body on failure and would otherwise
    // pass the changed root on to later tests.
    eng::AssetRoots::SetShipped(root);
    EXPECT_TRUE(capture.Contains("using the built-in ones"));
    ASSERT_NE(input.MetaAction().TouchPress(), nullptr);
    std::vector<std::pair<std::string, std::string>> builtIn;
    for (const auto& binding : input.Bindings())
        builtIn.emplace_back(binding.id, binding.action + " " + binding.path);
    EXPECT_EQ(builtIn, shipped);
}

TEST_F(GamePlayInputTest, TheBindingMaskAndTheDeviceListChooseWhichBindingsDrive) {
    GamePlayInput input;
    eng::InputAction* action = nullptr;
    eng::InputBinding mask;
    mask.path = "<Mouse>/scroll";
    // The result is a zero-based index over the bindings of both maps: Scroll is the last of six,
    // hence 5. Without a match the index is -1 and the action pointer is reset to null,
    // overwriting the Scroll found before.
    EXPECT_EQ(input.FindBinding(mask, action), 5);
    EXPECT_EQ(action, input.MetaAction().Scroll());
    mask.path = "<Gamepad>/buttonSouth";
    EXPECT_EQ(input.FindBinding(mask, action), -1);
    EXPECT_EQ(action, nullptr);

    Recorder recorder("r", log);
    input.GamePlay().AddCallbacks(&recorder);
    input.Enable();
    h.Step();
    // With only the mouse listed, the left press goes unreported because Select is bound through
    // the generic pointer, while RightClick is bound to the mouse itself and fires.
    input.SetDevices(std::vector<std::string>{"Mouse"});
    eng::Input::InjectMouseButton(0, true, {1, 1});
    eng::Input::InjectMouseButton(1, true, {1, 1});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"r RightClick started", "r RightClick performed"}));

    input.SetDevices(std::nullopt);
    eng::InputBinding select;
    select.action = "Select";
    // Both buttons are still held here. Lifting the device list and masking to Select lets the
    // held left button start it, while RightClick loses its binding and is canceled. The move adds
    // no Position line because the mask shuts that action out too.
    input.SetBindingMask(select);
    ASSERT_TRUE(input.BindingMask().has_value());
    eng::Input::InjectMouseMove({30, 30});
    h.Step();
    EXPECT_EQ(Take(), (Lines{"r Select started", "r Select performed", "r RightClick canceled"}));
}

} // namespace
