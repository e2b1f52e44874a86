/*
 * Draws laid-out text into an off-screen frame, reads the pixels back and checks where the ink
 * fell and in what colour. Most tests build a TextLayout, pass it to DrawText with a TextDraw, and
 * measure the frame with FindInk, often against a plain draw of the same text. BeginFrame has to
 * come between two draws that are compared, or the ink of the first would be counted in the
 * second. Two tests use GlyphCache directly to check which entries and pages it makes.
 */
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "RenderTestUtil.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using namespace test;

// Bounds and colour of the lit pixels of a frame. The bounds are inclusive, so the width is x1 -
// x0 + 1. They start inverted so that the first lit pixel sets all four; with no ink they stay
// that way and mean nothing, so check count first.
struct Ink {
    int count = 0;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool colourful = false; // some lit pixel is clearly not grey
    bool allRedOnly = true; // every lit pixel has no green or blue
};

// Scans the columns from xMin up to but not including xMax, cut to the frame. The background must
// be the colour the frame was cleared to, since ink is whatever differs from it by more than the
// tolerance of 60; faint edge pixels are therefore left out.
Ink FindInk(const PixelBuffer& frame, Rgba8 background = BLACK, int xMin = 0, int xMax = 1 << 20) {
    Ink ink;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = std::max(xMin, 0); x < std::min(xMax, frame.Width()); ++x) {
            Rgba8 p = frame.At(x, y);
            if (Near(p, background, 60)) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x);
            ink.y0 = std::min(ink.y0, y);
            ink.y1 = std::max(ink.y1, y);
            // Only red and blue are compared: pure red gives 255 and counts as colourful, while
            // any grey gives 0.
            if (std::abs(int(p.r) - int(p.b)) > 80) ink.colourful = true;
            if (p.g > 8 || p.b > 8) ink.allRedOnly = false;
        }
    return ink;
}

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fonts.OpenDefaults());
        renderer = Renderer::CreateHeadless(200, 300);
        ASSERT_NE(renderer, nullptr);
        renderer->BeginFrame(Color::Black());
    }
    // Lays the text out in a 200 by 100 box. The glyph rects are relative to that box, so tests
    // add or subtract the draw origin when comparing them with frame pixels.
    TextLayout Layout(std::string_view text, int size = 40) {
        TextSettings s;
        s.fontSize = size;
        s.boxSize = {200, 100};
        TextLayout layout;
        layout.Build(fonts, text, s);
        return layout;
    }

    FontLibrary fonts;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(TextDrawTest, GlyphInkLandsInItsQuad) {
    TextLayout layout = Layout("H");
    ASSERT_EQ(layout.Glyphs().size(), 1u);
    TextDraw at;
    at.origin = {0, 100};
    renderer->DrawText(layout, at);
    Ink ink = FindInk(renderer->ReadPixels());
    ASSERT_GT(ink.count, 50);
    Rect r = layout.Glyphs()[0].rect;
    EXPECT_NEAR(ink.x0, r.x, 1.5);
    // Adding 1 turns the inclusive last pixel into an exclusive edge like XMax; the y checks also
    // take off the origin's 100.
    EXPECT_NEAR(ink.x1 + 1, r.XMax(), 1.5);
    EXPECT_NEAR(ink.y0 - 100, r.y, 1.5);
    EXPECT_NEAR(ink.y1 + 1 - 100, r.YMax(), 1.5);
}

TEST_F(TextDrawTest, TintOffsetsAndScale) {
    TextLayout layout = Layout("Hi");
    TextDraw at;
    at.origin = {0, 100};
    renderer->DrawText(layout, at);
    PixelBuffer plainFrame = renderer->ReadPixels();
    Ink plain = FindInk(plainFrame);

    renderer->BeginFrame(Color::Black());
    at.tint = Color(1, 0, 0);
    renderer->DrawText(layout, at);
    Ink red = FindInk(renderer->ReadPixels());
    EXPECT_TRUE(red.allRedOnly);
    EXPECT_EQ(red.x0, plain.x0);

    // Offsetting the first character only (a text wave) moves its ink and leaves the second.
    renderer->BeginFrame(Color::Black());
    // One offset for two characters: a character past the end of the list is drawn unmoved.
    const Vec2 offsets[] = {{0, 60}};
    at.tint = Color::White();
    at.charOffsets = offsets;
    renderer->DrawText(layout, at);
    PixelBuffer frame = renderer->ReadPixels();
    const Rect h = layout.Glyphs()[0].rect, i = layout.Glyphs()[1].rect;
    // The origin's x is 0, so layout x values serve directly as frame columns, and each window
    // holds one letter.
    Ink hPlain = FindInk(plainFrame, BLACK, int(h.x), int(h.XMax()));
    Ink hWaved = FindInk(frame, BLACK, int(h.x), int(h.XMax()));
    Ink iPlain = FindInk(plainFrame, BLACK, int(i.x), int(i.XMax()));
    Ink iWaved = FindInk(frame, BLACK, int(i.x), int(i.XMax()));
    EXPECT_EQ(hWaved.y0, hPlain.y0 + 60);
    EXPECT_EQ(hWaved.y1, hPlain.y1 + 60);
    EXPECT_EQ(iWaved.y0, iPlain.y0);
    EXPECT_EQ(iWaved.y1, iPlain.y1);

    renderer->BeginFrame(Color::Black());
    // The same TextDraw is reused throughout, so the offsets must be cleared before scale is
    // tested alone.
    at.charOffsets = {};
    at.scale = 2;
    at.pivot = {0, 0};
    renderer->DrawText(layout, at);
    Ink scaled = FindInk(renderer->ReadPixels());
    EXPECT_NEAR(scaled.x1 - scaled.x0, 2 * (plain.x1 - plain.x0), 3);
}

TEST_F(TextDrawTest, KoreanAndColourEmoji) {
    TextDraw at;
    at.origin = {0, 100};
    renderer->DrawText(Layout("한글"), at);
    Ink korean = FindInk(renderer->ReadPixels());
    EXPECT_GT(korean.count, 100);
    // Ordinary glyphs take the tint and stay grey under the default one, whereas the emoji below
    // brings its own colours.
    EXPECT_FALSE(korean.colourful);

    renderer->BeginFrame(Color::Black());
    renderer->DrawText(Layout("😀"), at);
    Ink emoji = FindInk(renderer->ReadPixels());
    EXPECT_GT(emoji.count, 300);
    EXPECT_TRUE(emoji.colourful);
    // Scaled from the 109 px strike to about the asked size.
    EXPECT_NEAR(emoji.x1 - emoji.x0 + 1, 40 * 1.2, 10);
}

TEST_F(TextDrawTest, ShadowDrawsBehindAtItsOffset) {
    // Replaces the black frame begun in SetUp, on which a black shadow could not be seen. FindInk
    // then needs WHITE as its background.
    renderer->BeginFrame(Color::White());
    TextDraw at;
    at.origin = {0, 100};
    at.tint = Color(1, 0, 0);
    renderer->DrawText(Layout("l"), at);
    Ink plain = FindInk(renderer->ReadPixels(), WHITE);
    renderer->BeginFrame(Color::White());
    at.shadow = true;
    at.shadowOffset = {4, -4};
    at.shadowColor = Color(0, 0, 0, 1);
    renderer->DrawText(Layout("l"), at);
    Ink shadowed = FindInk(renderer->ReadPixels(), WHITE);
    // The shadow moves by (4, -4), so it pushes out the right edge and the low y edge by exactly
    // 4.
    EXPECT_EQ(shadowed.x1, plain.x1 + 4);
    EXPECT_EQ(shadowed.y0, plain.y0 - 4);
}

TEST_F(TextDrawTest, ClipAppliesToText) {
    // The clip covers only x and y 0 to 10, while the text is drawn from y 100. It is never
    // popped, which is fine because each test has its own renderer.
    renderer->PushClip({0, 0, 10, 10});
    TextDraw at;
    at.origin = {0, 100};
    renderer->DrawText(Layout("Hello"), at);
    EXPECT_EQ(FindInk(renderer->ReadPixels()).count, 0);
}

TEST_F(TextDrawTest, GlyphCacheRasterisesOnce) {
    GlyphCache cache(renderer->Native());
    FontFace face = fonts.DefaultFace();
    const GlyphCache::Entry* a = cache.Get(fonts, face, 32, U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->src.w, 0);
    EXPECT_EQ(cache.Get(fonts, face, 32, U'A'), a);
    EXPECT_EQ(cache.Size(), 1u);
    // Size is part of the key, so the same letter at 33 gets its own entry.
    EXPECT_NE(cache.Get(fonts, face, 33, U'A'), a);
    // A space has no ink but still gets an entry, with zero width, so null is not the answer for a
    // blank glyph. It makes the third entry, after A at 32 and A at 33.
    const GlyphCache::Entry* blank = cache.Get(fonts, face, 32, U' ');
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->src.w, 0);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.PageCount(), 1);
    int generation = cache.Generation();
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    // The generation changes on Clear, which lets a holder of entries notice that they are out of
    // date.
    EXPECT_NE(cache.Generation(), generation);
}

TEST_F(TextDrawTest, GlyphCacheStartsWithAShortPageAndPutsTallGlyphsOnFullOnes) {
    GlyphCache cache(renderer->Native());
    FontFace face = fonts.DefaultFace();
    const GlyphCache::Entry* small = cache.Get(fonts, face, 32, U'A');
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(cache.PageCount(), 1);
    EXPECT_EQ(cache.PageHeight(0), GlyphCache::FIRST_PAGE_HEIGHT);
    const GlyphCache::Entry* tall = cache.Get(fonts, face, 400, U'A');
    ASSERT_NE(tall, nullptr);
    // Without this the tall glyph might fit on the short page, and the page checks below would
    // prove nothing.
    ASSERT_GT(tall->src.h, GlyphCache::FIRST_PAGE_HEIGHT);
    EXPECT_EQ(tall->page, 1);
    EXPECT_EQ(cache.PageHeight(1), GlyphCache::PAGE_SIZE);
}

TEST_F(TextDrawTest, GlyphsOfTheShortFirstPageAndOfAFullPageDrawAsRasterised) {
    // A 400 pixel glyph does not fit the fixture's frame. The new renderer has no frame begun yet,
    // so the loop begins one for each size.
    renderer = Renderer::CreateHeadless(600, 700);
    ASSERT_NE(renderer, nullptr);
    // The small glyph makes the short first page; the tall one goes to a full page. Drawn at scale 1, each
    // lights about as many pixels as its bitmap has ink: a page read with another page's height would
    // stretch part of it over the quad.
    for (int size : {40, 400, 40}) {
        GlyphBitmap bitmap = fonts.RenderGlyph(fonts.DefaultFace(), size, U'T');
        ASSERT_NE(bitmap.surface, nullptr);
        SDL_Surface* s = bitmap.surface.get();
        int bitmapInk = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint8 r, g, b, a;
                // The pitch is in bytes and may exceed the row's width, so it is divided by the 4
                // bytes of a pixel to step between rows.
                Uint32 pixel = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
                SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
                // The same cut of 60 as in FindInk: white text on black is about as bright as its
                // alpha, so the two counts are comparable.
                if (a > 60) ++bitmapInk;
            }
        renderer->BeginFrame(Color::Black());
        TextSettings settings;
        settings.fontSize = size;
        settings.boxSize = {600, 600};
        TextLayout layout;
        layout.Build(fonts, "T", settings);
        TextDraw at;
        at.origin = {0, 50};
        renderer->DrawText(layout, at);
        Ink ink = FindInk(renderer->ReadPixels());
        EXPECT_NEAR(ink.count, bitmapInk, bitmapInk * 0.25) << size;
    }
}

TEST_F(TextDrawTest, AnOutlineRimsTheGlyphsInItsColourUnderTheText) {
    TextLayout layout = Layout("H");
    TextDraw at;
    at.origin = {0, 100};
    renderer->DrawText(layout, at);
    Ink plain = FindInk(renderer->ReadPixels());

    renderer->BeginFrame(Color::Black());
    at.outlineWidth = 3;
    at.outlineColor = Color(1, 0, 0, 1);
    renderer->DrawText(layout, at);
    PixelBuffer frame = renderer->ReadPixels();
    Ink rimmed = FindInk(frame);
    // The rim widens the ink by about the width on every side; the glyph itself stays white on top.
    EXPECT_NEAR(rimmed.x0, plain.x0 - 3, 1.5);
    EXPECT_NEAR(rimmed.x1, plain.x1 + 3, 1.5);
    EXPECT_NEAR(rimmed.y0, plain.y0 - 3, 1.5);
    EXPECT_NEAR(rimmed.y1, plain.y1 + 3, 1.5);
    EXPECT_TRUE(rimmed.colourful);
    // One pixel inside the rim's left edge, at mid height, where the straight stem of the H
    // guarantees that the outline is present.
    Rgba8 left = frame.At(rimmed.x0 + 1, (plain.y0 + plain.y1) / 2);
    EXPECT_GT(left.r, 120);
    EXPECT_LT(left.g, 40);
}

} // namespace
} // namespace eng
