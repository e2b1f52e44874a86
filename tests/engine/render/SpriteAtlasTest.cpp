/*
 * Loads sprite atlases from small JSON tables written to a temporary directory, next to one red
 * and blue image that the fixture saves. A test writes a table, loads it through the headless
 * renderer, then checks the sprites, the drawn pixels or the captured log. Two kinds of failure
 * are kept apart: a bad entry costs only that entry and a warning, while an unusable table or
 * image makes Load return null and log an error.
 */
#include "engine/render/SpriteAtlas.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "RenderTestUtil.h"

#include <fstream>
#include <gtest/gtest.h>

namespace eng {
namespace {

using namespace test;

// GoogleTest builds a new fixture for each test, so the tests can reuse the name base.json with
// different contents. A fatal failure in SetUp keeps the test body from running.
class SpriteAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::CreateHeadless(200, 300);
        ASSERT_NE(renderer, nullptr);
        // 64x32 image: the top half red, the bottom half blue (image rows run down).
        PixelBuffer image(64, 32);
        // FillRect counts y upwards here, so y 16 to 31 is the upper half and ends up as rows 0 to
        // 15 of the saved image.
        image.FillRect(0, 16, 64, 16, RED);
        image.FillRect(0, 0, 64, 16, BLUE);
        ASSERT_TRUE(image.SavePng(dir.File("base.png")));
    }
    void WriteTable(const std::string& name, const std::string& json) {
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before Load opens it.
        std::ofstream(dir.File(name)) << json;
    }

    TempDir dir;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(SpriteAtlasTest, LoadsTheSpriteTable) {
    WriteTable("base.json", R"({"image":"base.png","sprites":[
        {"name":"ui_panel","x":0,"y":0,"w":32,"h":16,"pivot":[0.25,0.75],"border":[4,5,6,7],"ppu":50},
        {"name":"plain","x":32,"y":16,"w":32,"h":16}]})");
    auto atlas = SpriteAtlas::Load(*renderer, dir.File("base.json"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Name(), "base");
    ASSERT_EQ(atlas->Count(), 2);
    EXPECT_EQ(atlas->Sprites()[0].name, "ui_panel");
    EXPECT_EQ(atlas->Sprites()[1].name, "plain");

    const Sprite* panel = atlas->GetSprite("ui_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rect, Rect(0, 0, 32, 16));
    EXPECT_EQ(panel->pivot, Vec2(0.25f, 0.75f));
    EXPECT_EQ(panel->border, (Border{4, 5, 6, 7}));
    EXPECT_EQ(panel->pixelsPerUnit, 50);
    EXPECT_EQ(panel->NativeSize(), Vec2(32, 16));
    // World size is pixels over pixelsPerUnit: 32 / 50 = 0.64 and 16 / 50 = 0.32. The bounds put
    // the pivot at the origin, so they start at -0.25 * 0.64 = -0.16 and -0.75 * 0.32 = -0.24.
    EXPECT_EQ(panel->WorldSize(), Vec2(0.64f, 0.32f));
    EXPECT_EQ(panel->LocalBounds(), Rect(-0.16f, -0.24f, 0.64f, 0.32f));
    EXPECT_TRUE(panel->HasBorder());
    EXPECT_EQ(panel->texture, atlas->AtlasTexture());

    const Sprite* plain = atlas->GetSprite("plain");
    ASSERT_NE(plain, nullptr);
    // The entry gives no pivot, ppu or border, so these are the defaults: centred, 100 and none.
    EXPECT_EQ(plain->pivot, Vec2(0.5f, 0.5f));
    EXPECT_EQ(plain->pixelsPerUnit, 100);
    EXPECT_FALSE(plain->HasBorder());
}

TEST_F(SpriteAtlasTest, SpriteRectsAreTopDownImagePixels) {
    WriteTable("base.json", R"({"image":"base.png","sprites":[
        {"name":"top","x":0,"y":0,"w":64,"h":16},{"name":"bottom","x":0,"y":16,"w":64,"h":16}]})");
    auto atlas = SpriteAtlas::Load(*renderer, dir.File("base.json"));
    ASSERT_NE(atlas, nullptr);
    renderer->BeginFrame(Color::Black());
    renderer->DrawQuad(atlas->GetSprite("top")->Quad({0, 0, 50, 50}));
    renderer->DrawQuad(atlas->GetSprite("bottom")->Quad({100, 0, 50, 50}));
    PixelBuffer frame = renderer->ReadPixels();
    EXPECT_EQ(frame.At(25, 25), RED);
    EXPECT_EQ(frame.At(125, 25), BLUE);
}

TEST_F(SpriteAtlasTest, MissingSpriteIsNullWithAWarning) {
    WriteTable("base.json", R"({"image":"base.png","sprites":[]})");
    auto atlas = SpriteAtlas::Load(*renderer, dir.File("base.json"));
    ASSERT_NE(atlas, nullptr);
    // The capture starts after Load, so the first line it holds comes from the lookup.
    LogCapture log;
    EXPECT_EQ(atlas->GetSprite("ICON_GOLD"), nullptr);
    EXPECT_TRUE(log.ContainsExact("Sprite 'ICON_GOLD' not found in atlas 'base'"));
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_FALSE(atlas->Contains("ICON_GOLD"));
}

TEST_F(SpriteAtlasTest, BadEntriesAreSkippedWithWarnings) {
    WriteTable("base.json", R"({"image":"base.png","sprites":[
        {"name":"ok","x":0,"y":0,"w":8,"h":8},
        {"x":0,"y":0,"w":8,"h":8},
        {"name":"outside","x":60,"y":0,"w":8,"h":8},
        {"name":"ok","x":8,"y":0,"w":8,"h":8},
        {"name":"bad_pivot","x":0,"y":0,"w":8,"h":8,"pivot":[0.5]},
        {"name":"text_x","x":"0","y":0,"w":8,"h":8},
        7]})");
    LogCapture log;
    auto atlas = SpriteAtlas::Load(*renderer, dir.File("base.json"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Count(), 1);
    // The first of two entries with the same name wins: x stays 0, not the 8 of the later one.
    EXPECT_EQ(atlas->GetSprite("ok")->rect.x, 0);
    // Six of the seven entries are bad. The two checked below are reported by name (60 + 8 = 68
    // passes the image width of 64), which leaves four: no name, a one-number pivot, a text x and
    // a bare 7.
    EXPECT_EQ(log.Count("sprite #"), 4);
    EXPECT_TRUE(log.Contains("sprite 'outside' lies outside its 64x32 image"));
    EXPECT_TRUE(log.Contains("sprite 'ok' appears twice"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SpriteAtlasTest, UnreadableTablesFail) {
    struct Case {
        const char* file;
        const char* content; // null: no file
        const char* message;
    };
    const Case cases[] = {
        {"absent.json", nullptr, "cannot read the file"},
        {"broken.json", "{\"image\":", "not a JSON object"},
        {"shape.json", R"({"image":3,"sprites":[]})", "needs \"image\""},
        {"noimage.json", R"({"image":"nope.png","sprites":[]})", "cannot load its image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content) WriteTable(c.file, c.content);
        // A fresh capture for each case, so an error logged by an earlier one cannot satisfy these
        // checks.
        LogCapture log;
        EXPECT_EQ(SpriteAtlas::Load(*renderer, dir.File(c.file)), nullptr);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_FALSE(log.Errors().empty());
    }
}

} // namespace
} // namespace eng
