/*
 * Turns shipped JSON files into registered scenes and loads them through SceneManager. Files are
 * shipped first, then the engine starts, the scenes are registered, and Step() is repeated until
 * the load operation is done.
 */
#include "AssetsFixture.h"

#include "engine/assets/Scenes.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace eng::test {
namespace {

using SceneTest = AssetsFixture;

// Roots keep the order of the list. The first comes from a prefab, with its name replaced and its
// Grid child switched off by the override; the second is described inline.
TEST_F(SceneTest, JsonScenesRegisterAndBuildTheirRoots) {
    Ship("prefabs/Board.json", R"({"name":"Board","children":[{"name":"Grid"}]})");
    Ship("scenes/InGame.json",
         R"([{"prefab":"Board","name":"MainBoard","overrides":{"Grid":{"active":false}}},
                                   {"name":"Main Camera","tag":"MainCamera",
                                    "components":[{"type":"Camera","orthographicSize":8}]}])");
    Ship("scenes/Lobby.json", R"([{"prefab":"Board"}])");
    StartEngine();
    EXPECT_EQ(Scenes::RegisterJsonScenes(), 2);
    EXPECT_TRUE(SceneManager::IsRegistered("Lobby"));

    auto op = SceneManager::LoadSceneAsync("InGame");
    while (!op->IsDone())
        Step();
    Scene* scene = op->GetScene();
    ASSERT_NE(scene, nullptr);
    auto roots = scene->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "MainBoard");
    EXPECT_FALSE(roots[0]->FindChild("Grid")->ActiveSelf());
    EXPECT_EQ(roots[1]->GetName(), "Main Camera");
    EXPECT_TRUE(roots[1]->ActiveInHierarchy());
}

TEST_F(SceneTest, ABrokenSceneFileIsLoggedAndLoadsEmpty) {
    Ship("scenes/Broken.json", R"({"not":"a list"})");
    StartEngine();
    Scenes::RegisterJsonScenes();
    // Capturing starts after registration, so the message must come from the load. The load still
    // finishes and gives a scene with no roots.
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("Broken");
    while (!op->IsDone())
        Step();
    EXPECT_TRUE(log.Contains("scene 'Broken' is not a list of root entries"));
    EXPECT_EQ(op->GetScene()->RootCount(), 0);
}

} // namespace
} // namespace eng::test
