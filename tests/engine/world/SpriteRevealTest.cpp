/*
 * Draws a sprite whose reveal is driven by its "_FillAmount" material float and probes one pixel
 * in its lower half and one in its upper half. SetUp writes the atlas and the prefab to disk,
 * loads them, starts the engine and installs the tween manager before it creates the sprite. The
 * test then alternates between stepping a tween and drawing.
 */
#include "tests/engine/assets/AssetsFixture.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldRenderer.h"
#include "engine/world/WorldTweens.h"

namespace eng::test {
namespace {

constexpr Rgba8 RED{255, 0, 0, 255};
/// Red unrevealed: its luminance, darkened.
constexpr Rgba8 GREY{46, 46, 46, 255};

// Allows each colour channel a difference of 4 for rounding in the shader and ignores alpha. The
// subtraction is done in int, so it cannot wrap.
bool Near(Rgba8 a, Rgba8 b) {
    return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

/// A red 8 x 8 sprite from a prefab filling a 64 x 64 surface (one unit at 32 pixels per unit, 2 units
/// across), reveal data from the prefab.
class SpriteRevealTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        PixelBuffer image(8, 8);
        image.FillRect(0, 0, 8, 8, RED);
        std::filesystem::create_directories(AssetRoots::GeneratedPath("atlases"));
        ASSERT_TRUE(image.SavePng(AssetRoots::GeneratedPath("atlases/base.png")));
        // 8 pixels at 4 per unit make the sprite 2 units wide, exactly the view.
        Generate("atlases/base.json",
                 R"({"image":"base.png","sprites":[{"name":"deco","x":0,"y":0,"w":8,"h":8,"ppu":4}]})");
        Generate("atlases/index.json", R"({"base":["base"]})");
        Ship("prefabs/Deco.json", R"({"name":"Deco","components":[{"type":"SpriteRenderer","sprite":"deco",
            "materialFloats":{"_FillAmount":0},"revealDirection":"BottomToTop"}]})");
        ASSERT_TRUE(Assets::LoadLabel("base")->Succeeded());
        StartEngine();
        // The manager needs a running engine, so it comes after StartEngine and is released before
        // the base class tears down.
        tweens = TweenManager::Install(*engine);
        GameObject* deco = Prefabs::Instantiate("Deco");
        ASSERT_NE(deco, nullptr);
        sprite = deco->GetComponent<SpriteRenderer>();
    }
    void TearDown() override {
        tweens.reset();
        AssetsFixture::TearDown();
    }
    /// Bottom and top quarter of the sprite.
    std::pair<Rgba8, Rgba8> Draw() {
        OrthoCamera camera;
        camera.orthographicSize = 1;
        camera.viewportSize = {64, 64};
        renderer->BeginFrame(Color::Black());
        WorldRenderer::Draw(*renderer, camera);
        PixelBuffer frame = renderer->ReadPixels();
        // Rows count from the bottom, so 16 lies a quarter and 48 three quarters of the way up.
        return {frame.At(32, 16), frame.At(32, 48)};
    }

    std::unique_ptr<TweenManager> tweens;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(SpriteRevealTest, FillAmountFromDataAndTweensSweepsTheRevealUp) {
    auto [bottom, top] = Draw();
    // The prefab sets the fill to 0, so nothing is revealed yet and the whole sprite is grey.
    EXPECT_PRED2(Near, bottom, GREY);
    EXPECT_PRED2(Near, top, GREY);

    Tweens::MaterialFloat(*sprite, "_FillAmount", 1, 1).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i)
        Step();
    // Half the sweep has the edge near row 32, between the two probes, so only the lower one is
    // red.
    EXPECT_NEAR(sprite->GetMaterialFloat("_FillAmount"), 0.5f, 0.02f);
    std::tie(bottom, top) = Draw();
    EXPECT_PRED2(Near, bottom, RED);
    EXPECT_PRED2(Near, top, GREY);

    // One step more than the remaining half needs, so the tween surely ends on exactly 1.
    for (int i = 0; i < 31; ++i)
        Step();
    EXPECT_FLOAT_EQ(sprite->GetMaterialFloat("_FillAmount"), 1);
    std::tie(bottom, top) = Draw();
    EXPECT_PRED2(Near, bottom, RED);
    EXPECT_PRED2(Near, top, RED);
}

} // namespace
} // namespace eng::test
