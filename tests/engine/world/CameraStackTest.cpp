/*
 * Builds three cameras from prefab data and follows the first one's stack as cameras are added
 * again, destroyed and removed. The data names the stacked cameras, and the test expects the names
 * to be resolved to the sibling objects' components in the listed order.
 */
#include "tests/engine/assets/AssetsFixture.h"

#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"

namespace eng::test {
namespace {

class CameraStackTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        StartEngine();
    }
};

TEST_F(CameraStackTest, OverlayCamerasStackInOrderAndTheFirstThatStillExistsIsReachable) {
    Ship("prefabs/Cameras.json", R"({"name":"Cameras","children":[
        {"name":"Board","components":[{"type":"Camera","orthographicSize":15.6,"stack":["UI","Effects"]}]},
        {"name":"UI","components":[{"type":"Camera","depth":1}]},
        {"name":"Effects","components":[{"type":"Camera","depth":2,"perspective":true}]}]})");
    GameObject* root = Prefabs::Instantiate("Cameras");
    ASSERT_NE(root, nullptr);
    auto* board = root->FindChild("Board")->GetComponent<Camera>();
    auto* ui = root->FindChild("UI")->GetComponent<Camera>();
    auto* effects = root->FindChild("Effects")->GetComponent<Camera>();
    EXPECT_EQ(board->Stack(), (std::vector<Camera*>{ui, effects}));
    EXPECT_EQ(board->FirstStacked(), ui);
    EXPECT_TRUE(effects->IsPerspective());
    EXPECT_FALSE(board->IsPerspective());

    board->AddToStack(ui); // again: moves to the end
    EXPECT_EQ(board->Stack(), (std::vector<Camera*>{effects, ui}));
    // A camera cannot be stacked on itself; the call leaves the stack as it was.
    board->AddToStack(board);
    EXPECT_EQ(board->Stack().size(), 2u);
    // Effects is first in the stack at this point, so FirstStacked has to pass over the destroyed
    // camera to reach ui. The effects pointer must not be used after this.
    GameObject::DestroyImmediate(effects->GetGameObject());
    EXPECT_EQ(board->FirstStacked(), ui);
    board->RemoveFromStack(ui);
    EXPECT_EQ(board->FirstStacked(), nullptr);
}

} // namespace
} // namespace eng::test
