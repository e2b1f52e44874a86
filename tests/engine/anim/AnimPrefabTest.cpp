/*
 * Checks that prefab JSON becomes configured animation components, and that properties it cannot
 * take are reported. Each test first loads the figure's label, so skeletons and timelines can be
 * found by name, then ships a prefab and reads back the components or the problem report. The
 * first test also plays the timeline to see it drive the placed figure.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/GameObject.h"
#include "tests/engine/anim/AnimFixture.h"

namespace eng::test {
namespace {

class AnimPrefabTest : public AnimFixture {};

TEST_F(AnimPrefabTest, PrefabsPlaceFiguresAndATimelinePlayer) {
    Ship("timelines/Walk.json",
         R"({"duration": 2, "tracks": [{"path": "Hero", "clips": [[0, "walk", true]]}]})");
    // The timeline goes into the same label as the skeleton, so both are loaded before the prefab
    // names them.
    LoadFigureLabel(R"(, {"kind": "timeline", "file": "timelines/Walk.json"})");
    Ship("prefabs/Stage.json", R"({"name": "Stage",
        "components": [{"type": "TimelinePlayer", "timeline": "Walk", "wrapMode": "Hold"}],
        "children": [
          {"name": "Hero", "components": [{"type": "SkeletonAnimation", "skeletonData": "Figure", "skin": "green",
              "animation": "raise", "loop": false, "timeScale": 0.5, "sortingOrder": 7, "sortingLayer": "Default",
              "color": "#FF000080"}]},
          {"name": "Portrait", "components": [{"type": "SkeletonGraphic", "skeletonData": "Figure", "animation": "walk", "scale": 2,
               "raycastTarget": true, "maskable": false}]}]})");
    // Capture starts before Instantiate, because the check below looks for messages logged while
    // the prefab is built.
    LogCapture logs;
    GameObject* stage = Prefabs::Instantiate("Stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(logs.Contains("[Prefabs]")) << "every property was read";

    auto* hero = stage->FindChild("Hero")->GetComponent<SkeletonAnimation>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->GetSkeleton(), nullptr) << "initialised when it woke";
    EXPECT_EQ(hero->GetSkeleton()->SkinName(), "green");
    EXPECT_EQ(hero->CurrentAnimationName(), "raise");
    EXPECT_FALSE(hero->IsLooping());
    EXPECT_EQ(hero->TimeScale(), 0.5f);
    EXPECT_EQ(hero->SortingOrder(), 7);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255.
    EXPECT_EQ(hero->GetColor(), (Color{1, 0, 0, 128 / 255.0f}));

    auto* portrait = stage->FindChild("Portrait")->GetComponent<SkeletonGraphic>();
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->CurrentAnimationName(), "walk");
    EXPECT_TRUE(portrait->IsLooping());
    EXPECT_EQ(portrait->Scale(), 2);
    EXPECT_TRUE(portrait->RaycastTarget());
    EXPECT_FALSE(portrait->Maskable());

    auto* player = stage->GetComponent<TimelinePlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetAsset(), nullptr);
    EXPECT_EQ(player->GetAsset()->Name(), "Walk");
    EXPECT_EQ(player->GetWrapMode(), TimelinePlayer::WrapMode::Hold);
    player->Play();
    // The clip starts at time 0, so one frame is enough to replace "raise"; the track path "Hero"
    // is looked up below the player's object.
    Step();
    EXPECT_EQ(hero->CurrentAnimationName(), "walk") << "the timeline's clip took over the placed figure";
}

TEST_F(AnimPrefabTest, BadPropertiesAreNamedAndTheRestLoads) {
    LoadFigureLabel();
    Ship("prefabs/Odd.json", R"({"name": "Odd", "components": [
        {"type": "TimelinePlayer", "wrapMode": "Loop"},
        {"type": "SkeletonAnimation", "skeletonData": "Figure", "speed": 3}]})");
    PrefabReport report = Prefabs::Validate("Odd");
    // Problems come in component order: the player's wrap mode first, then the figure's unknown
    // property.
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("'Loop' is not one of its values"), std::string::npos)
        << report.problems[0];
    EXPECT_NE(report.problems[1].find("speed"), std::string::npos) << report.problems[1];
}

} // namespace
} // namespace eng::test
