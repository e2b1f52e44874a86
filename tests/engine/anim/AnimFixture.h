#pragma once
// Shared by the animation tests: the asset fixture with skeletal animation installed, a running engine, a
// small figure skeleton and a 200x200 renderer whose atlas has plain red, green and blue sprites.
#include <memory>
#include <string>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/Assets.h"
#include "engine/render/PixelBuffer.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace eng::test {

/// Skeleton units are pixels and world units (ppu 1). The arm hangs 40 units down from (20, 0); the badge
/// slot sits on the hand and shows nothing in the bind pose.
inline constexpr const char* FIGURE_JSON = R"({
  "ppu": 1,
  "bones": [{"name": "root"}, {"name": "body", "parent": "root"}, {"name": "arm", "parent": "body", "x": 20},
            {"name": "hand", "parent": "arm", "y": -40}],
  "slots": [{"name": "body", "bone": "body", "attachment": "body"},
            {"name": "arm", "bone": "arm", "attachment": "arm"}, {"name": "badge", "bone": "hand"}],
  "skins": {
    "default": {"body": {"body": {"sprite": "red"}}, "arm": {"arm": {"sprite": "blue"}},
                "badge": {"star": {"sprite": "green"}, "moon": {"sprite": "red"}}},
    "green": {"body": {"body": {"sprite": "green"}}}},
  "animations": {
    "raise": {"bones": {"arm": {"rotate": [[0, 0], [1, 90]]}}},
    "walk": {"duration": 2, "bones": {
      "root": {"translate": [[0, 0, 0], [1, 10, 0, "stepped"], [2, 30, 0]]},
      "body": {"scale": [[0, 1, 1, "smooth"], [1, 2, 0.5]]}}},
    "badges": {"duration": 2, "slots": {"badge": [[0.5, "star"], [1, "moon"], [1.5, null]]}}
  }
})";

class AnimFixture : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        renderer = Renderer::CreateHeadless(200, 200);
        ASSERT_NE(renderer, nullptr);
        Assets::SetRenderer(renderer.get());
        AnimSystem::Install();
        StartEngine();
    }

    static std::shared_ptr<const SkeletonData> Figure() {
        std::string error;
        auto data = SkeletonData::Parse(Json::parse(FIGURE_JSON), "Figure", error);
        EXPECT_NE(data, nullptr) << error;
        return data;
    }

    /// Ships the figure as skeleton "Figure" and an atlas of 10x10 "red" and "green" and a 10x40 "blue" with
    /// its pivot at the top (ppu 1) in label "base", with extra catalogue entries, and loads the label.
    void LoadFigureLabel(const std::string& extraEntries = "") {
        PixelBuffer image(30, 40);
        image.FillRect(0, 30, 10, 10, {255, 0, 0, 255});
        image.FillRect(10, 30, 10, 10, {0, 255, 0, 255});
        image.FillRect(20, 0, 10, 40, {0, 0, 255, 255});
        std::filesystem::create_directories(AssetRoots::GeneratedPath("atlases"));
        ASSERT_TRUE(image.SavePng(AssetRoots::GeneratedPath("atlases/base.png")));
        Generate("atlases/base.json", R"({"image": "base.png", "sprites": [
            {"name": "red", "x": 0, "y": 0, "w": 10, "h": 10, "ppu": 1},
            {"name": "green", "x": 10, "y": 0, "w": 10, "h": 10, "ppu": 1},
            {"name": "blue", "x": 20, "y": 0, "w": 10, "h": 40, "ppu": 1, "pivot": [0.5, 1]}]})");
        Generate("atlases/index.json", R"({"base": ["base.json"]})");
        Ship("skeletons/Figure.json", FIGURE_JSON);
        Ship("catalogue.json",
             R"({"labels": {"base": [{"kind": "skeleton", "file": "skeletons/Figure.json"})" + extraEntries +
                 "]}}");
        Assets::Initialize();
        auto op = Assets::LoadLabel("base");
        Step(10);
        ASSERT_TRUE(op->IsDone());
        ASSERT_TRUE(op->Succeeded()) << op->FailureText();
    }
};

} // namespace eng::test
