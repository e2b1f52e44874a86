/*
 * Drives scripted and harness input through a running scene and checks what game components see of
 * it. SlotProbe records the touch slots once per late update, so a test runs a script or a pinch
 * first and then reads the samples as a frame-by-frame history. Further tests cover the parsing of
 * script commands, typing into a focused field, and a camera rig that has to follow a target moved
 * in late update. The fixture loads a fresh scene and clears the probe before each of its tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraFollow.h"

using namespace eng;

namespace {

/// What a pinch reader sees each frame: the two touch slots.
class SlotProbe final : public Component {
public:
    struct Sample {
        int touches;
        float distance;
        Vec2 centre;
    };
    std::vector<Sample> samples;

protected:
    // Adds a sample on every frame, including those without touches. Distance and centre are of
    // use only when two touches are down, so the tests filter on the count.
    void LateUpdate() override {
        TouchSlot a = Input::GetTouchSlot(0), b = Input::GetTouchSlot(1);
        samples.push_back({Input::ActiveTouchCount(), Vec2::Distance(a.position, b.position),
                           Vec2::Lerp(a.position, b.position, 0.5f)});
    }
};

/// Moves its object in late update, as game code moving a camera target does.
class Mover final : public Component {
public:
    Vec3 step{0.5f, 0.25f, 0};

protected:
    void LateUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

void BuildScene(Scene&) {
    GameObject::Create("Probe")->AddComponent<SlotProbe>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* field = GameObject::Create("InputWave", canvas);
    auto* rt = field->AddComponent<RectTransform>();
    rt->SetSizeDelta({600, 120});
    field->AddComponent<Image>();
    auto* input = field->AddComponent<InputField>();
    GameObject* text = GameObject::Create("Text", field);
    text->AddComponent<RectTransform>()->SetSizeDelta({600, 120});
    input->SetTextComponent(text->AddComponent<Text>());
    // Makes the field reject letters, which the typing test relies on.
    input->SetContentType(InputField::ContentType::DigitsOnly);
}

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("InputScene", BuildScene);
        ASSERT_TRUE(h.LoadScene("InputScene"));
        probe = h.Find("Probe")->GetComponent<SlotProbe>();
        // Drops whatever was sampled before the test begins, so that index 0 is the first frame
        // the test itself drives.
        probe->samples.clear();
    }
    // Returns the runner's result code, where the tests expect 0 for a script that ran through.
    int Run(const std::string& script) { return ScriptRunner(h.GetRuntime()).Run(script); }

    Harness h;
    // Belongs to the scene held by the harness, so it is valid only while that scene stays loaded.
    SlotProbe* probe = nullptr;
};

} // namespace

TEST(ScriptInputCommands, ParseWithFingersAmountsAndTypedText) {
    // The finger number is optional and defaults to 0. A pinch takes a position, an amount and a
    // duration, a wheel a position and an amount, and typed text runs to the end of the line,
    // spaces included.
    auto r =
        ParseScript("press 100 200\npress 300 200 2\nmove 310 210 2\nrelease 2\nrelease\n"
                    "pinch 540 960 -150 0.5\nwheel 540 960 -2\ntype 5917 203\nkey backspace\nkey enter\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 10u);
    EXPECT_EQ(r.commands[0].finger, 0);
    EXPECT_EQ(r.commands[1].finger, 2);
    EXPECT_EQ(r.commands[2].kind, ScriptCommand::Kind::Move);
    EXPECT_EQ(r.commands[3].finger, 2);
    EXPECT_EQ(r.commands[4].finger, 0);
    EXPECT_FLOAT_EQ(r.commands[5].amount, -150);
    EXPECT_DOUBLE_EQ(r.commands[5].seconds, 0.5);
    EXPECT_FLOAT_EQ(r.commands[6].amount, -2);
    EXPECT_EQ(r.commands[7].text, "5917 203");
    EXPECT_EQ(r.commands[9].text, "enter");

    // Covers missing and surplus arguments, finger numbers that are out of range or not whole, and
    // an unknown key. Each error has to name the line.
    for (const char* bad : {"press 1\n", "press 1 2 10\n", "press 1 2 1.5\n", "release 1 2\n",
                            "pinch 1 2 3\n", "wheel 1 2\n", "type\n", "key escape\n"}) {
        auto e = ParseScript(bad);
        EXPECT_FALSE(e.Ok()) << bad;
        EXPECT_NE(e.error.find("line 1:"), std::string::npos) << e.error;
    }
}

TEST_F(InputScriptTest, APinchSpreadsTwoTouchesAboutItsCentreOverTheFrames) {
    h.Pinch({540, 960}, 100, 0.2);
    std::vector<float> distances;
    for (const auto& s : probe->samples)
        if (s.touches == 2) {
            distances.push_back(s.distance);
            EXPECT_NEAR(s.centre.x, 540, 1e-3);
            EXPECT_NEAR(s.centre.y, 960, 1e-3);
        }
    // Fatal, because front() and back() below need entries.
    ASSERT_GE(distances.size(), 3u);
    // The touches start 200 apart and the amount is added to that, so a pinch of 100 ends at 300.
    EXPECT_NEAR(distances.front(), 200, 1e-3);
    EXPECT_NEAR(distances.back(), 300, 1e-3);
    for (size_t i = 1; i < distances.size(); ++i)
        EXPECT_GE(distances[i], distances[i - 1]);
    EXPECT_EQ(probe->samples.back().touches, 0) << "both lifted at the end";
}

TEST_F(InputScriptTest, TheWheelPinchesTheSameReadersAndEndsAQuarterSecondAfterItsLastNotch) {
    ASSERT_EQ(Run("wheel 540 960 1\nwait 0.1\nwheel 540 960 1\nwait 0.5\n"), 0);
    std::vector<float> distances;
    // At 60 frames a second, 0.1 s is 6 frames and 0.25 s is 15, which with the first notch's
    // frame makes the 22 expected below.
    int heldFrames = 0;
    for (const auto& s : probe->samples)
        if (s.touches == 2) {
            ++heldFrames;
            // Keeps only changes of distance, so the many frames in which the touches rest
            // collapse into one entry.
            if (distances.empty() || distances.back() != s.distance) distances.push_back(s.distance);
        }
    // Each notch widens the pair by 40, and the second notch continues the pinch of the first
    // instead of starting again at 200.
    EXPECT_EQ(distances, (std::vector<float>{200, 240, 280}));
    // One frame for the first notch, 0.1 s of waiting, then 0.25 s from the second notch.
    EXPECT_NEAR(heldFrames, 1 + 6 + 15, 1);
    // The wheel's touches must not leave the pointer pressed.
    EXPECT_FALSE(Input::PointerPressed());
}

TEST_F(InputScriptTest, ScriptedFingersFillTouchSlotsAndTypedTextReachesAFocusedField) {
    ASSERT_EQ(Run("press 100 500 1\npress 300 500 2\nmove 400 500 2\nrelease 1\nrelease 2\n"), 0);
    std::vector<int> touches;
    for (const auto& s : probe->samples)
        if (touches.empty() || touches.back() != s.touches) touches.push_back(s.touches);
    // The move keeps two fingers down, so it adds no entry here.
    EXPECT_EQ(touches, (std::vector<int>{1, 2, 1, 0}));
    // Each command took one frame, so sample 2 follows the move: finger 2 is at 400 and finger 1
    // still at 100.
    EXPECT_NEAR(probe->samples[2].distance, 300, 1e-3) << "finger 2 moved on its own";

    // The field sits at the screen's centre: focus it with the mouse, then type.
    ASSERT_EQ(Run("tap 540 960\ntype 12a3\nkey backspace\ntype 7\nkey enter\n"), 0);
    auto* field = h.Find("Canvas/InputWave")->GetComponent<InputField>();
    // The letter is refused, leaving 123; backspace makes it 12 and the 7 completes 127. Enter
    // then takes the focus away.
    EXPECT_EQ(field->GetText(), "127");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputScriptTest, TheFollowRigPutsItsCameraOnTheTargetAfterEveryLateUpdate) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::MAIN_TAG);
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(10);
    auto* rig = GameObject::Create("CameraRig")->AddComponent<CameraFollow>();
    GameObject* target = GameObject::Create("CameraTarget");
    target->GetTransform().SetPosition({1, 2, 5});
    target->AddComponent<Mover>(); // made after the rig: its late update runs later
    rig->SetTarget(&target->GetTransform());
    // Nothing handed this camera to the rig, so the rig must have found it by itself.
    EXPECT_EQ(rig->GetCamera(), camera);

    h.Step();
    Vec3 at = cameraObject->GetTransform().Position();
    // The target moved from 1 to 1.5 within this step. A rig that ran in its plain creation order
    // would still see 1 and trail by a frame.
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    EXPECT_FLOAT_EQ(at.y, 2.25f);
    EXPECT_FLOAT_EQ(at.z, -10) << "the camera keeps its depth";
    // Until a size is set on the rig, the camera keeps its own.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);

    rig->SetOrthographicSize(8);
    h.Step();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8);
    // Two steps of 0.5 from the start at 1.
    EXPECT_FLOAT_EQ(cameraObject->GetTransform().Position().x, 2);

    GameObject::Destroy(target);
    h.Step();
    // Taken one step after the destroy call, so that the removal has gone through before the
    // position is compared.
    const float left = cameraObject->GetTransform().Position().x;
    h.Step(2);
    EXPECT_FLOAT_EQ(cameraObject->GetTransform().Position().x, left) << "a dead target leaves the camera be";
    rig->SetEnabled(false);
    rig->SetOrthographicSize(3);
    h.Step();
    // A disabled rig no longer passes its size on, so the camera stays at 8 although the rig was
    // set to 3.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8);
}
