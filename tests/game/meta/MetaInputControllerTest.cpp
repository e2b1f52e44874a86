// The decoration camera: the view kept inside the world, one finger panning, two fingers pinching, and the
// scripted moves that refuse to overlap.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"
#include "meta/MetaInputController.h"
#include "meta/MetaScene.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

class MetaInputControllerTest : public uitest::UiFixture {
protected:
    MetaInputControllerTest() : UiFixture(false) {}
    void SetUp() override {
        UiFixture::SetUp();
        MetaScene::ResetForTests();
        MetaInputController::SetAllowInput(true);
        eng::GameObject* cameraObject = eng::GameObject::Create("MetaCamera");
        cameraObject->AddComponent<eng::Camera>();
        camera = std::make_unique<MetaInputController>(cameraObject);
    }
    void TearDown() override {
        camera.reset();
        MetaScene::ResetForTests();
        MetaInputController::SetAllowInput(true);
        UiFixture::TearDown();
    }
    /// One frame with the camera stepped after it, as the scene's late update does.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            h->Step();
            camera->Update();
        }
    }

    std::unique_ptr<MetaInputController> camera;
};

TEST_F(MetaInputControllerTest, TheViewStaysInsideTheWorldAtEveryZoomAndShape) {
    struct Case {
        eng::Vec2 screen;
        float zoom;
        eng::Vec2 max;
    };
    const Case cases[] = {
        {{960, 1920}, 10, {15, 10}}, // portrait 1:2: half width 5
        {{1080, 1920}, 3, {18.3125f, 17}},
        {{1920, 960}, 15, {0, 5}}, // half width 30 is wider than the world: centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        eng::Camera::SetScreenSize(c.screen);
        camera->SetZoomImmediate(c.zoom);
        camera->MoveToImmediate({100, 100});
        EXPECT_NEAR(camera->Position().x, c.max.x, 1e-4);
        EXPECT_NEAR(camera->Position().y, c.max.y, 1e-4);
        camera->MoveToImmediate({-100, -100});
        EXPECT_NEAR(camera->Position().x, -c.max.x, 1e-4);
        EXPECT_NEAR(camera->Position().y, -c.max.y, 1e-4);
    }
    // The zoom never leaves 3..15.
    camera->SetZoomImmediate(40);
    EXPECT_FLOAT_EQ(camera->Zoom(), MetaInputController::MAX_ZOOM);
    camera->SetZoomImmediate(-1);
    EXPECT_FLOAT_EQ(camera->Zoom(), MetaInputController::MIN_ZOOM);
}

TEST_F(MetaInputControllerTest, OneFingerMovesTheViewWithTheFinger) {
    camera->SetZoomImmediate(10);
    camera->MoveToImmediate({0, 0});
    eng::Input::InjectMouseButton(0, true, {500, 900});
    Frame(2);
    eng::Input::InjectMouseMove({600, 850});
    Frame();
    // 100 px right and 50 px down move the view 1 unit left and 0.5 up at size 10.
    EXPECT_NEAR(camera->Position().x, -1.0f, 1e-4);
    EXPECT_NEAR(camera->Position().y, 0.5f, 1e-4);
    eng::Input::InjectMouseButton(0, false, {600, 850});
    Frame();
    EXPECT_FALSE(camera->IsDragging());

    // With the input switched off (a popup, a purchase) the finger moves nothing.
    MetaInputController::SetAllowInput(false);
    eng::Input::InjectMouseButton(0, true, {600, 850});
    Frame(2);
    eng::Input::InjectMouseMove({900, 850});
    Frame();
    EXPECT_NEAR(camera->Position().x, -1.0f, 1e-4);
    eng::Input::InjectMouseButton(0, false, {900, 850});
    Frame();
}

TEST_F(MetaInputControllerTest, TwoFingersPinchTheZoomAndBlockDraggingUntilBothAreUp) {
    camera->SetZoomImmediate(10);
    eng::Input::InjectTouchDown(1, {440, 900});
    eng::Input::InjectTouchDown(2, {640, 900});
    Frame(); // arms the pinch, no zoom yet
    EXPECT_TRUE(camera->IsPinching());
    EXPECT_FLOAT_EQ(camera->TargetZoom(), 10);
    eng::Input::InjectTouchMove(1, {390, 900});
    eng::Input::InjectTouchMove(2, {690, 900});
    Frame();
    EXPECT_NEAR(camera->TargetZoom(), 9, 1e-4) << "100 px wider lowers the size by 1";
    // Spreading far stops at the closest view.
    eng::Input::InjectTouchMove(1, {0, 900});
    eng::Input::InjectTouchMove(2, {1080, 900});
    Frame();
    eng::Input::InjectTouchMove(2, {1080, 1900});
    Frame();
    EXPECT_FLOAT_EQ(camera->TargetZoom(), MetaInputController::MIN_ZOOM);

    // One finger up: the other one pans nothing.
    eng::Input::InjectTouchUp(2, {1080, 1900});
    Frame();
    const eng::Vec2 at = camera->Position();
    eng::Input::InjectTouchMove(1, {300, 700});
    Frame(3);
    EXPECT_EQ(camera->Position(), at);
    eng::Input::InjectTouchUp(1, {300, 700});
    Frame(30);
    EXPECT_FALSE(camera->IsPinching());
    EXPECT_NEAR(camera->Zoom(), MetaInputController::MIN_ZOOM, 0.01) << "the size eased to its target";
}

TEST_F(MetaInputControllerTest, TheWheelPinchesOnTheDesktop) {
    camera->SetZoomImmediate(10);
    // Up spreads the synthetic fingers: the view comes closer; down takes it back out.
    for (int i = 0; i < 3; ++i) {
        eng::Input::InjectWheel({0, 1});
        Frame(2);
    }
    Frame(30);
    const float closer = camera->TargetZoom();
    EXPECT_LT(closer, 10);
    EXPECT_FALSE(camera->IsPinching()) << "the gesture ends a moment after the last notch";
    for (int i = 0; i < 3; ++i) {
        eng::Input::InjectWheel({0, -1});
        Frame(2);
    }
    Frame(30);
    EXPECT_GT(camera->TargetZoom(), closer);
}

TEST_F(MetaInputControllerTest, ScriptedMovesRefuseToOverlapAndAResetKeepsWhatWasReached) {
    camera->SetZoomImmediate(10);
    camera->MoveToImmediate({0, 0});
    eng::Task<> zoom = camera->ZoomTo(5, 0.5f);
    EXPECT_TRUE(camera->IsAnimating());
    eng::Task<> focus = camera->FocusTo({4, 4}, 8, 0.5f, 0.5f);
    EXPECT_TRUE(focus.IsDone()) << "a focus asked during a zoom is dropped at once";
    Frame(40);
    EXPECT_TRUE(zoom.IsDone());
    EXPECT_NEAR(camera->Zoom(), 5, 1e-3);
    EXPECT_EQ(camera->Position(), (eng::Vec2{0, 0}));

    eng::Task<> move = camera->MoveTo({6, 6}, 1.0f);
    Frame(15);
    camera->ResetAnimationFlags();
    const eng::Vec2 reached = camera->Position();
    EXPECT_GT(reached.x, 0);
    EXPECT_LT(reached.x, 6);
    // A new move starts at once; the killed one's late end leaves its flag alone.
    eng::Task<> next = camera->MoveTo({-2, -2}, 0.5f);
    Frame(2);
    EXPECT_TRUE(move.IsDone());
    EXPECT_TRUE(camera->IsAnimating());
    Frame(40);
    EXPECT_TRUE(next.IsDone());
    EXPECT_FALSE(camera->IsAnimating());
    EXPECT_NEAR(camera->Position().x, -2, 1e-3);
}

TEST_F(MetaInputControllerTest, FollowingMovesTheCameraEvenWithInputOff) {
    camera->SetZoomImmediate(10);
    eng::GameObject* hero = eng::GameObject::Create("hero");
    hero->GetTransform().SetPosition({3, -4, 0});
    camera->StartFollowing(hero);
    MetaInputController::SetAllowInput(false);
    MetaScene::SetGameState(GameState::InTutorial);
    Frame();
    EXPECT_NEAR(camera->Position().x, 3, 1e-4);
    EXPECT_NEAR(camera->Position().y, -4, 1e-4);
    // Nothing else starts while following.
    EXPECT_TRUE(camera->MoveTo({0, 0}, 0.1f).IsDone());
    eng::Task<> stop = camera->StopFollowing();
    EXPECT_FALSE(camera->IsAnimating());
    EXPECT_FALSE(stop.IsDone());
    Frame(2);
    EXPECT_TRUE(stop.IsDone());
}

} // namespace
