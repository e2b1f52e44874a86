/*
 * Draws with the real Renderer and checks the pixels it reads back, along with window creation,
 * clipping, textures and screenshots. The fixture makes a 200 x 300 headless renderer, begins a
 * black frame and loads a four-colour texture. A typical test fills in a QuadDraw, calls a draw
 * method and hands probes to ExpectPixels, which reads the frame once. Table-driven tests begin a
 * new frame per case so that earlier drawing cannot satisfy a later probe. Screen coordinates
 * start at the bottom left throughout.
 */
#include "engine/render/Renderer.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenFit.h"
#include "RenderTestUtil.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <SDL.h>
#include <string>

namespace eng {
namespace {

using namespace test;

// A frame position, counted from the bottom-left corner of the whole output, and the colour
// expected there.
struct Probe {
    int x, y;
    Rgba8 expected;
};

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied, since setenv may invalidate the pointer that getenv returned.
        // _had tells a variable that was unset from one that was empty, so the destructor can
        // restore either state.
        if (const char* old = std::getenv(name)) _old = old;
        _had = std::getenv(name) != nullptr;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_had)
            setenv(_name.c_str(), _old.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }

private:
    std::string _name, _old;
    bool _had = false;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The unequal sides make a mix-up of width and height visible.
        renderer = Renderer::CreateHeadless(200, 300);
        ASSERT_NE(renderer, nullptr);
        renderer->BeginFrame(Color::Black());
        quadrants = renderer->CreateTexture(Quadrants(32));
        ASSERT_NE(quadrants, nullptr);
    }

    // The tolerance applies to each channel separately and absorbs rounding in blending and
    // scaling. On failure the predicate form prints both colours through PrintTo.
    void ExpectPixels(const std::vector<Probe>& probes, int tolerance = 3) {
        PixelBuffer frame = renderer->ReadPixels();
        for (const Probe& p : probes)
            EXPECT_PRED3(Near, frame.At(p.x, p.y), p.expected, tolerance)
                << "at (" << p.x << ", " << p.y << ")";
    }

    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Texture> quadrants;
};

TEST(RendererHeadless, NeedsNoDisplayOrVideoSubsystem) {
    // These variables are what would lead SDL to a display or a driver, so clearing them imitates
    // a machine without a screen.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    auto renderer = Renderer::CreateHeadless(200, 300);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsHeadless());
    EXPECT_EQ(renderer->Window(), nullptr);
    EXPECT_EQ(renderer->OutputSize(), Vec2(200, 300));
    // Zero shows that the headless renderer did not start SDL's video subsystem as a side effect.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(RendererHeadless, RejectsEmptySize) {
    LogCapture log;
    EXPECT_EQ(Renderer::CreateHeadless(0, 10), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(RendererWindow, RefusesWithoutADisplay) {
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    LogCapture log;
    EXPECT_EQ(Renderer::CreateWindowed("test", 120, 80), nullptr);
    EXPECT_TRUE(log.Contains("no display available; run with --headless"));
    // A refused window must not leave the video subsystem running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(RendererWindow, DrawsWithTheSharedCode) {
    // SDL's dummy video driver gives a window without a display; it has no accelerated renderer.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    LogCapture log;
    auto renderer = Renderer::CreateWindowed("test", 120, 80, false);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(log.Contains("drawing the window in software"));
    EXPECT_FALSE(renderer->IsHeadless());
    EXPECT_NE(renderer->Window(), nullptr);
    EXPECT_EQ(renderer->OutputSize(), Vec2(120, 80));
    renderer->BeginFrame(Color(0, 0, 1));
    auto texture = renderer->CreateTexture(Quadrants(4));
    QuadDraw q;
    q.texture = texture.get();
    // The 8 x 8 texture grows to 40 x 40, so a colour block covers 20 x 20 pixels: (20, 40) falls
    // in the top-left red one and (40, 20) in the bottom-right white one. (100, 70) is outside the
    // quad and shows the clear colour.
    q.dest = {10, 10, 40, 40};
    renderer->DrawQuad(q);
    PixelBuffer frame = renderer->ReadPixels();
    EXPECT_EQ(frame.At(20, 40), RED);
    EXPECT_EQ(frame.At(40, 20), WHITE);
    EXPECT_EQ(frame.At(100, 70), BLUE);
    renderer->Present();
    // The texture is still held here; destroying the renderer must invalidate it and shut the
    // video subsystem down.
    renderer.reset();
    EXPECT_FALSE(texture->Valid());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(RendererTest, ScreenOriginIsBottomLeft) {
    renderer->FillRect({10, 20, 30, 40}, Color(1, 0, 0));
    PixelBuffer frame = renderer->ReadPixels();
    // Raw rows run top to bottom: screen y = 25 is row 300 - 1 - 25.
    const uint8_t* raw = frame.Bytes() + (size_t(300 - 1 - 25) * 200 + 15) * 4;
    EXPECT_EQ(raw[0], 255);
    EXPECT_EQ(raw[1], 0);
    // The rectangle spans x 10 to 40 and y 20 to 60, so y = 58 is inside and y = 62 outside.
    ExpectPixels(
        {{15, 25, RED}, {15, 21, RED}, {15, 58, RED}, {15, 62, BLACK}, {5, 25, BLACK}, {45, 25, BLACK}});
}

TEST_F(RendererTest, AViewportDrawsInsideItselfBetweenPlainBars) {
    // A 100 x 150 view centred in the 200 x 300 output: bars of 50 at the sides, 75 above and below.
    renderer->SetViewport({50, 75, 100, 150});
    // Width and Height follow the viewport, while TargetWidth keeps reporting the whole output.
    EXPECT_EQ(renderer->Width(), 100);
    EXPECT_EQ(renderer->Height(), 150);
    EXPECT_EQ(renderer->TargetWidth(), 200);
    // The clear colour fills only the view; the bars have a fixed colour of their own.
    renderer->BeginFrame(Color(0, 0, 1));
    // Drawing coordinates are relative to the view: with its offset of (50, 75) this rectangle
    // lands at (60, 95) in the output.
    renderer->FillRect({10, 20, 30, 40}, Color(1, 0, 0));
    // Larger than the view, and clipped past its edge: neither reaches the bars.
    QuadDraw q;
    // In output pixels this spans x -10 to 390 and y 175 to 195, and the view cuts it to x 50 to
    // 150.
    q.dest = {-60, 100, 400, 20};
    q.color = Color(0, 1, 0);
    renderer->DrawQuad(q);
    // The clip would run from x = 140 to 340 in the output, but the view still ends at 150: (145,
    // 80) turns white and (155, 80) stays bar.
    renderer->PushClip({90, 0, 200, 10});
    renderer->FillRect({0, 0, 400, 400}, Color(1, 1, 1));
    renderer->PopClip();
    const Rgba8 bar{20, 17, 24, 255};
    // Probes are in output pixels, not view coordinates, because ReadPixels returns the whole
    // output.
    ExpectPixels({{65, 100, RED},
                  {55, 100, BLUE},
                  {25, 100, bar},
                  {175, 100, bar},
                  {100, 30, bar},
                  {100, 260, bar},
                  {60, 185, GREEN},
                  {145, 185, GREEN},
                  {40, 185, bar},
                  {160, 185, bar},
                  {145, 80, WHITE},
                  {155, 80, bar},
                  {85, 80, BLUE}});
    // Without one the whole output is drawn again.
    renderer->SetViewport({});
    EXPECT_EQ(renderer->Width(), 200);
    renderer->BeginFrame(Color::Black());
    renderer->FillRect({0, 0, 200, 300}, Color(1, 0, 0));
    ExpectPixels({{1, 1, RED}, {198, 298, RED}});
}

TEST(ScreenFit, KeepsSupportedShapesWholeAndCentresThePortraitViewInOthers) {
    struct Case {
        int w, h;
        Rect expected;
    };
    // A screen that is too wide gets a view 0.6 times as wide as high: at 2000 x 800 that is 480,
    // with (2000 - 480) / 2 = 760 left on either side. One that is too narrow gets a lower view:
    // 400 / 0.48 is about 833, and half of the remaining 167 rounds down to 83. 600 x 1000 is
    // exactly 0.6 and is kept whole, and a zero width comes back unchanged.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},    {1080, 1920, {0, 0, 1080, 1920}}, {600, 1000, {0, 0, 600, 1000}},
        {2000, 800, {760, 0, 480, 800}}, {800, 600, {220, 0, 360, 600}},   {400, 1000, {0, 83, 400, 833}},
        {0, 600, {0, 0, 0, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ScreenFit::Viewport(c.w, c.h), c.expected);
    }
}

struct QuadCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*setup)(QuadDraw&);
    std::vector<Probe> probes;
};

// A quad's colour multiplies its texture: half red on white gives 128 in that channel. Half alpha
// over the black background gives 128 in all three, while the frame itself stays opaque. Positive
// rotation turns counter-clockwise.
TEST_F(RendererTest, TexturedQuads) {
    // dest (20, 20, 100, 100): probes at the middle of each screen quadrant.
    const std::vector<QuadCase> cases = {
        {"plain", [](QuadDraw&) {}, {{45, 95, RED}, {95, 95, GREEN}, {45, 45, BLUE}, {95, 45, WHITE}}},
        {"flipX", [](QuadDraw& q) { q.flipX = true; }, {{45, 95, GREEN}, {95, 95, RED}, {45, 45, WHITE}}},
        {"flipY", [](QuadDraw& q) { q.flipY = true; }, {{45, 95, BLUE}, {45, 45, RED}, {95, 95, WHITE}}},
        {"source rect",
         [](QuadDraw& q) {
             // Source rectangles count y downwards from the top of the image, unlike dest: (32, 0)
             // in the 64 x 64 texture is the top-right block, which is green.
             q.source = {32, 0, 32, 32};
         },
         {{25, 25, GREEN}, {115, 115, GREEN}}},
        {"rotated 90 ccw about the centre",
         [](QuadDraw& q) { q.rotation = 90; },
         {{45, 95, GREEN}, {45, 45, RED}, {95, 45, BLUE}, {95, 95, WHITE}}},
        {"rotated about the bottom-left corner",
         [](QuadDraw& q) {
             q.rotation = 90;
             // The pivot is relative to the quad, with (0, 0) its bottom-left corner. Turned about
             // (20, 20), the quad covers x -80 to 20, so (10, 45) shows the blue block and (45,
             // 45), inside the unturned quad, is left empty.
             q.pivot = {0, 0};
         },
         {{10, 45, BLUE}, {10, 95, WHITE}, {45, 45, BLACK}}},
        {"tinted", [](QuadDraw& q) { q.color = Color(0.5f, 1, 1); }, {{95, 45, {128, 255, 255, 255}}}},
        {"translucent",
         [](QuadDraw& q) { q.color = Color(1, 1, 1, 0.5f); },
         {{95, 45, {128, 128, 128, 255}}}},
        {"solid colour",
         [](QuadDraw& q) {
             q.texture = nullptr;
             q.color = Color(0, 0, 1);
         },
         {{45, 95, BLUE}, {115, 25, BLUE}, {125, 25, BLACK}}},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->BeginFrame(Color::Black());
        // A fresh quad per case, since the setup changes only some fields and the rest must be at
        // their defaults.
        QuadDraw q;
        q.texture = quadrants.get();
        q.dest = {20, 20, 100, 100};
        c.setup(q);
        renderer->DrawQuad(q);
        ExpectPixels(c.probes);
    }
}

// 30x30 image of nine 10 px cells; the cell in screen column c, row r (from the bottom) has its own colour.
Rgba8 CellColor(int c, int r) {
    // With columns and rows from 0 to 2 the channels are 40, 140 or 240: they fit a byte, differ
    // by far more than the tolerance, and never match the black background.
    return {uint8_t(40 + 100 * c), uint8_t(40 + 100 * r), 0, 255};
}

TEST_F(RendererTest, SlicedKeepsBordersAndStretchesTheMiddle) {
    PixelBuffer cells(30, 30);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cells.FillRect(c * 10, r * 10, 10, 10, CellColor(c, r));
    auto texture = renderer->CreateTexture(cells);
    ASSERT_NE(texture, nullptr);

    struct SliceCase {
        const char* name;
        Rect dest;
        float scale;
        bool fillCenter;
        std::vector<Probe> probes;
    };
    const Rgba8 none = BLACK;
    // At scale 1 the borders stay 10 pixels wide, so the left column covers x 20 to 30 and the
    // right one 170 to 180 while the middle stretches. Scale 2 makes them 20 wide: (35, 35) is
    // still the corner and (45, 45) the centre. A hollow draw omits only the centre cell. In a 10
    // x 10 dest two borders of 10 do not fit, so they shrink to 5 each and the corners meet.
    const std::vector<SliceCase> cases = {
        {"stretched",
         {20, 20, 160, 100},
         1,
         true,
         {{25, 25, CellColor(0, 0)},
          {29, 29, CellColor(0, 0)},
          {100, 25, CellColor(1, 0)},
          {175, 25, CellColor(2, 0)},
          {25, 70, CellColor(0, 1)},
          {100, 70, CellColor(1, 1)},
          {175, 115, CellColor(2, 2)},
          {100, 115, CellColor(1, 2)}}},
        {"borders scaled",
         {20, 20, 160, 100},
         2,
         true,
         {{35, 35, CellColor(0, 0)}, {45, 45, CellColor(1, 1)}, {165, 105, CellColor(2, 2)}}},
        {"hollow", {20, 20, 160, 100}, 1, false, {{100, 70, none}, {25, 70, CellColor(0, 1)}}},
        {"smaller than its borders",
         {0, 0, 10, 10},
         1,
         true,
         {{2, 2, CellColor(0, 0)}, {7, 7, CellColor(2, 2)}, {2, 7, CellColor(0, 2)}}},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->BeginFrame(Color::Black());
        QuadDraw q;
        q.texture = texture.get();
        q.dest = c.dest;
        renderer->DrawSliced(q, {10, 10, 10, 10}, c.scale, c.fillCenter);
        ExpectPixels(c.probes);
    }
}

TEST_F(RendererTest, SlicedFlipMirrorsBorders) {
    PixelBuffer cells(30, 30);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cells.FillRect(c * 10, r * 10, 10, 10, CellColor(c, r));
    auto texture = renderer->CreateTexture(cells);
    QuadDraw q;
    q.texture = texture.get();
    q.dest = {20, 20, 160, 100};
    q.flipX = true;
    // Uneven borders: the wide left border ends up on the right.
    renderer->DrawSliced(q, {10, 10, 5, 10});
    // Mirrored, the 5-pixel right border covers x 20 to 25 and the 10-pixel left border x 170 to
    // 180, so x = 22 shows column 2 and x = 175 shows column 0.
    ExpectPixels({{22, 70, CellColor(2, 1)}, {175, 70, CellColor(0, 1)}, {100, 70, CellColor(1, 1)}});
}

TEST_F(RendererTest, FilledDraws) {
    PixelBuffer px(8, 8);
    // A plain white texture over a black frame makes a probe read simply as filled or not.
    px.FillRect(0, 0, 8, 8, WHITE);
    auto white = renderer->CreateTexture(px);
    struct FillCase {
        const char* name;
        FillMethod method;
        FillOrigin origin;
        float amount;
        bool clockwise;
        std::vector<Vec2> filled, empty; // in the unit square of dest
    };
    using M = FillMethod;
    using O = FillOrigin;
    // A radial fill starts at the middle of the origin's edge and turns about the centre. A
    // quarter clockwise from the bottom covers the lower left, and counter-clockwise the lower
    // right. An eighth counter-clockwise from the right covers 0 to 45 degrees: (0.85, 0.6) lies
    // at about 16 degrees and is filled, (0.6, 0.85) at about 74 and is not. Amount 0 must draw
    // nothing and amount 1 the whole quad.
    const std::vector<FillCase> cases = {
        {"horizontal from left", M::Horizontal, O::Left, 0.3f, true, {{0.2f, 0.5f}}, {{0.4f, 0.5f}}},
        {"horizontal from right", M::Horizontal, O::Right, 0.3f, true, {{0.8f, 0.5f}}, {{0.6f, 0.5f}}},
        {"vertical from bottom", M::Vertical, O::Bottom, 0.5f, true, {{0.5f, 0.3f}}, {{0.5f, 0.7f}}},
        {"vertical from top", M::Vertical, O::Top, 0.25f, true, {{0.5f, 0.9f}}, {{0.5f, 0.6f}}},
        {"radial bottom clockwise",
         M::Radial360,
         O::Bottom,
         0.25f,
         true,
         {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}}},
        {"radial bottom counter-clockwise",
         M::Radial360,
         O::Bottom,
         0.25f,
         false,
         {{0.75f, 0.25f}},
         {{0.25f, 0.25f}, {0.75f, 0.75f}}},
        {"radial top half",
         M::Radial360,
         O::Top,
         0.5f,
         true,
         {{0.75f, 0.5f}, {0.9f, 0.9f}, {0.9f, 0.1f}},
         {{0.25f, 0.5f}}},
        {"radial left three quarters",
         M::Radial360,
         O::Left,
         0.75f,
         true,
         {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}},
         {{0.25f, 0.25f}}},
        {"radial right eighth",
         M::Radial360,
         O::Right,
         0.125f,
         false,
         {{0.85f, 0.6f}},
         {{0.6f, 0.85f}, {0.85f, 0.4f}}},
        {"nothing", M::Horizontal, O::Left, 0, true, {}, {{0.1f, 0.5f}, {0.9f, 0.5f}}},
        {"everything", M::Radial360, O::Top, 1, true, {{0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}}, {}},
    };
    const Rect dest{50, 100, 100, 100};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->BeginFrame(Color::Black());
        QuadDraw q;
        q.texture = white.get();
        q.dest = dest;
        renderer->DrawFilled(q, c.method, c.origin, c.amount, c.clockwise);
        std::vector<Probe> probes;
        // Turns unit-square points into pixels: (0.25, 0.25) becomes (50 + 25, 100 + 25) = (75,
        // 125).
        for (Vec2 p : c.filled)
            probes.push_back({int(dest.x + p.x * dest.w), int(dest.y + p.y * dest.h), WHITE});
        for (Vec2 p : c.empty)
            probes.push_back({int(dest.x + p.x * dest.w), int(dest.y + p.y * dest.h), BLACK});
        ExpectPixels(probes);
    }
}

TEST_F(RendererTest, FilledKeepsTextureMapping) {
    QuadDraw q;
    q.texture = quadrants.get();
    q.dest = {0, 0, 100, 100};
    renderer->DrawFilled(q, FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    // The left half shows the left half of the image, not the whole image squeezed.
    ExpectPixels({{40, 75, RED}, {40, 25, BLUE}, {60, 75, BLACK}});
}

TEST_F(RendererTest, DimWithHoles) {
    // Half-transparent black over full green leaves 255 * 0.5, about 128.
    const Rgba8 dimmed{0, 128, 0, 255};
    struct DimCase {
        const char* name;
        DimHole hole;
        std::vector<Probe> probes;
    };
    // An ellipse fills the rectangle given for it: (55, 105) is inside that rectangle but about 64
    // pixels from the centre, beyond the radius of 50, so it is dimmed. The case without probes
    // relies on the scan of the whole frame below.
    const std::vector<DimCase> cases = {
        {"no hole", {}, {{10, 10, dimmed}, {100, 150, dimmed}}},
        {"rectangle",
         {DimHole::Shape::Rect, {50, 100, 100, 80}},
         {{100, 140, GREEN},
          {52, 102, GREEN},
          {147, 177, GREEN},
          {45, 140, dimmed},
          {155, 140, dimmed},
          {100, 185, dimmed},
          {100, 95, dimmed},
          {10, 10, dimmed},
          {190, 290, dimmed}}},
        {"circle",
         {DimHole::Shape::Ellipse, {50, 100, 100, 100}},
         {{100, 150, GREEN},
          {140, 150, GREEN},
          {100, 110, GREEN},
          {55, 105, dimmed},
          {145, 195, dimmed},
          {100, 205, dimmed},
          {10, 10, dimmed}}},
        {"hole partly off screen",
         {DimHole::Shape::Rect, {-50, -50, 100, 100}},
         {{10, 10, GREEN}, {60, 10, dimmed}, {10, 60, dimmed}}},
        {"ellipse at fractional pixels", {DimHole::Shape::Ellipse, {40.5f, 90.25f, 121.5f, 80.7f}}, {}},
        {"ellipse partly off screen", {DimHole::Shape::Ellipse, {150, 250, 100, 100}}, {{199, 299, GREEN}}},
    };
    for (const DimCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->BeginFrame(Color(0, 1, 0));
        renderer->DrawDim(Color(0, 0, 0, 0.5f), c.hole);
        ExpectPixels(c.probes, 4);
        // Every pixel is covered once or not at all: no seams, no double blending where pieces meet.
        PixelBuffer frame = renderer->ReadPixels();
        // Counts pixels that match neither colour. One dimmed twice would have a green of about
        // 64, and a half-covered pixel on the hole's edge would fall between the two, so the edge
        // has to be hard.
        int odd = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 200; ++x)
                if (!Near(frame.At(x, y), GREEN, 4) && !Near(frame.At(x, y), dimmed, 4)) ++odd;
        EXPECT_EQ(odd, 0);
    }
}

TEST_F(RendererTest, NestedClipsIntersect) {
    renderer->PushClip({20, 20, 100, 100});
    renderer->FillRect({0, 0, 200, 300}, Color(1, 0, 0));
    renderer->PushClip({60, 60, 100, 100});
    EXPECT_EQ(renderer->ClipDepth(), 2);
    renderer->FillRect({0, 0, 200, 300}, Color(0, 0, 1));
    // Both clips together leave 60 to 120 on each axis: (115, 65) is blue, (130, 130) lies only in
    // the second clip and stays black, and (50, 50) keeps the red drawn under the first alone.
    ExpectPixels({{50, 50, RED}, {100, 100, BLUE}, {130, 130, BLACK}, {10, 10, BLACK}, {115, 65, BLUE}});

    renderer->PopClip();
    // After one pop the outer clip must be back in force: (50, 40) turns green, while x = 10 and x
    // = 150 are outside 20 to 120.
    renderer->FillRect({0, 0, 200, 45}, Color(0, 1, 0));
    ExpectPixels({{50, 40, GREEN}, {10, 40, BLACK}, {150, 40, BLACK}});

    // This clip does not touch the outer one, so nothing is left to draw on. An empty overlap has
    // to block drawing, not be taken as no clip, and a further clip inside it must not open it
    // again.
    renderer->PushClip({150, 150, 10, 10});
    renderer->PushClip({0, 0, 10, 10});
    QuadDraw q;
    q.texture = quadrants.get();
    q.dest = {0, 0, 200, 300};
    renderer->DrawQuad(q);
    renderer->PopClip();
    renderer->PopClip();
    ExpectPixels({{5, 5, BLACK}, {155, 155, BLACK}});

    // Removes the outermost clip, after which drawing reaches the whole width again.
    renderer->PopClip();
    EXPECT_EQ(renderer->ClipDepth(), 0);
    renderer->FillRect({0, 0, 200, 10}, Color(1, 1, 1));
    ExpectPixels({{5, 5, WHITE}, {150, 5, WHITE}});
}

TEST_F(RendererTest, UnbalancedPopClipWarnsAndFrameStartDropsClips) {
    LogCapture log;
    // With no clip pushed, the call must only log a warning.
    renderer->PopClip();
    EXPECT_TRUE(log.Contains("PopClip without a matching PushClip"));
    // Left without its pop: had the clip survived BeginFrame, the white fill would reach only the
    // 10 x 10 corner and miss the probe at (100, 100).
    renderer->PushClip({0, 0, 10, 10});
    renderer->BeginFrame(Color::Black());
    EXPECT_EQ(renderer->ClipDepth(), 0);
    renderer->FillRect({0, 0, 200, 300}, Color(1, 1, 1));
    ExpectPixels({{100, 100, WHITE}});
}

TEST_F(RendererTest, RoundedRect) {
    // The corner at (21, 21) is empty because it lies about 27 pixels from the arc's centre (40,
    // 40), beyond the radius of 20, while (21, 50) is on the straight part of the side.
    renderer->FillRoundedRect({20, 20, 100, 60}, 20, Color(1, 1, 1));
    ExpectPixels({{70, 50, WHITE},
                  {21, 50, WHITE},
                  {70, 21, WHITE},
                  {21, 21, BLACK},
                  {118, 78, BLACK},
                  {125, 50, BLACK}});
}

TEST_F(RendererTest, RevealGreysAndDarkens) {
    PixelBuffer red(8, 8);
    red.FillRect(0, 0, 8, 8, RED);
    auto texture = renderer->CreateTexture(red);
    // Red's luminance is 0.299; unrevealed it is grey at 60 % of that.
    const Rgba8 grey{46, 46, 46, 255};
    struct RevealCase {
        float reveal;
        Rgba8 expected;
    };
    // The grey is 255 * 0.299 * 0.6, about 46. Half revealed lies midway between grey and red:
    // (255 + 46) / 2 is about 150 for red and 46 / 2 = 23 for the others.
    for (RevealCase c : {RevealCase{1, RED}, RevealCase{0, grey}, RevealCase{0.5f, {150, 23, 23, 255}}}) {
        SCOPED_TRACE(c.reveal);
        renderer->BeginFrame(Color::Black());
        QuadDraw q;
        q.texture = texture.get();
        q.dest = {0, 0, 50, 50};
        q.reveal = c.reveal;
        q.revealDirection = RevealDirection::Uniform;
        renderer->DrawQuad(q);
        // A quad without a texture takes its grey from its colour and must end up the same as the
        // textured one.
        q.texture = nullptr;
        q.color = Color(1, 0, 0);
        q.dest = {100, 0, 50, 50};
        renderer->DrawQuad(q);
        ExpectPixels({{25, 25, c.expected}, {125, 25, c.expected}}, 4);
    }
}

TEST_F(RendererTest, RevealGreysOnlyTheDrawnRegionOfAnAtlas) {
    // Two sprites side by side on one page: the grey of the right one must show none of the left one.
    PixelBuffer page(16, 8);
    page.FillRect(0, 0, 8, 8, RED);
    page.FillRect(8, 0, 8, 8, WHITE);
    auto texture = renderer->CreateTexture(page);
    // White has luminance 1, so its grey is 255 * 0.6 = 153, far from the 46 of red.
    const Rgba8 greyOfWhite{153, 153, 153, 255};
    const Rgba8 greyOfRed{46, 46, 46, 255};
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame); // the second frame reuses the twins made in the first
        renderer->BeginFrame(Color::Black());
        QuadDraw q;
        q.texture = texture.get();
        q.reveal = 0;
        q.revealDirection = RevealDirection::Uniform;
        // The right sprite is drawn first and the left one second, so what was prepared for one
        // region must not be reused for the other.
        q.source = {8, 0, 8, 8};
        q.dest = {0, 0, 50, 50};
        renderer->DrawQuad(q);
        q.source = {0, 0, 8, 8};
        q.dest = {100, 0, 50, 50};
        renderer->DrawQuad(q);
        // The probes 2 pixels from the quads' corners would catch colour bleeding in from the
        // neighbouring sprite.
        ExpectPixels({{2, 2, greyOfWhite},
                      {25, 25, greyOfWhite},
                      {47, 47, greyOfWhite},
                      {102, 2, greyOfRed},
                      {125, 25, greyOfRed},
                      {147, 47, greyOfRed}},
                     4);
    }
}

TEST_F(RendererTest, RevealSweepsAcrossTheQuadInItsDirection) {
    PixelBuffer red(8, 8);
    red.FillRect(0, 0, 8, 8, RED);
    auto texture = renderer->CreateTexture(red);
    const Rgba8 grey{46, 46, 46, 255};
    // A 100 x 100 quad at (50, 50): probes near its bottom, top, left and right edges.
    const Probe bottom{100, 60, {}}, top{100, 140, {}}, left{60, 100, {}}, right{140, 100, {}};
    struct Case {
        const char* name;
        RevealDirection direction;
        float reveal;
        float rotation;
        // A colour left as {} has alpha 0 and marks a probe that is not checked, such as the left
        // one in a bottom-half reveal, which sits right on the sweep's edge at y = 100.
        Rgba8 bottom, top, left, right;
    };
    // The revealed share is measured from the side where the sweep starts: a right-to-left reveal
    // of 0.25 shows x 125 to 150 in colour, so the right probe at 140 is red.
    const std::vector<Case> cases = {
        {"unrevealed", RevealDirection::BottomToTop, 0, 0, grey, grey, grey, grey},
        {"bottom half", RevealDirection::BottomToTop, 0.5f, 0, RED, grey, {}, {}},
        {"revealed", RevealDirection::BottomToTop, 1, 0, RED, RED, RED, RED},
        {"top half", RevealDirection::TopToBottom, 0.5f, 0, grey, RED, {}, {}},
        {"left half", RevealDirection::LeftToRight, 0.5f, 0, {}, {}, RED, grey},
        {"right quarter", RevealDirection::RightToLeft, 0.25f, 0, {}, {}, grey, RED},
        // Turned a quarter counter-clockwise, the quad's bottom faces right.
        {"turned with the quad", RevealDirection::BottomToTop, 0.5f, 90, {}, {}, grey, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The textured and the solid quad must give the same picture for the same sweep.
        for (bool solid : {false, true}) {
            SCOPED_TRACE(solid ? "solid colour" : "texture");
            renderer->BeginFrame(Color::Black());
            QuadDraw q;
            q.texture = solid ? nullptr : texture.get();
            q.color = solid ? Color(1, 0, 0) : Color::White();
            q.dest = {50, 50, 100, 100};
            q.rotation = c.rotation;
            q.reveal = c.reveal;
            q.revealDirection = c.direction;
            renderer->DrawQuad(q);
            std::vector<Probe> probes;
            // Pairs the four positions with this case's colours and drops the unchecked ones.
            for (auto [probe, expected] : {std::pair{bottom, c.bottom}, std::pair{top, c.top},
                                           std::pair{left, c.left}, std::pair{right, c.right}})
                if (expected.a) probes.push_back({probe.x, probe.y, expected});
            ExpectPixels(probes, 4);
        }
    }
}

TEST_F(RendererTest, RevealSweepsSlicedAndFilledDraws) {
    PixelBuffer red(12, 12);
    red.FillRect(0, 0, 12, 12, RED);
    auto texture = renderer->CreateTexture(red);
    const Rgba8 grey{46, 46, 46, 255};
    QuadDraw q;
    q.texture = texture.get();
    q.dest = {0, 0, 100, 100};
    // No direction is set here, so this draw also fixes the default, which is bottom to top.
    q.reveal = 0.5f;
    renderer->BeginFrame(Color::Black());
    renderer->DrawSliced(q, {4, 4, 4, 4});
    // The sweep runs once over the whole quad, not once per slice: the bottom-left corner piece is
    // red and the top-right one grey.
    ExpectPixels({{50, 10, RED}, {50, 90, grey}, {2, 2, RED}, {98, 98, grey}}, 4);
    // A horizontal fill to 80 %: the sweep still splits the quad, not the filled part.
    renderer->BeginFrame(Color::Black());
    q.revealDirection = RevealDirection::LeftToRight;
    renderer->DrawFilled(q, FillMethod::Horizontal, FillOrigin::Left, 0.8f);
    // The fill ends at x = 80 and the sweep at x = 50, so 20 is in colour, 70 is grey and 90 is
    // still background.
    ExpectPixels({{20, 50, RED}, {70, 50, grey}, {90, 50, BLACK}}, 4);
}

TEST(Material, FillAmountIsTheOnlyNamedFloat) {
    Material m;
    EXPECT_EQ(m.GetFloat("_FillAmount"), 1.0f);
    m.SetFloat("_FillAmount", 0.25f);
    EXPECT_EQ(m.FillAmount(), 0.25f);
    LogCapture log;
    // An unknown name is logged and not stored, so reading it back gives 0.
    m.SetFloat("_Glow", 2);
    EXPECT_TRUE(log.Contains("_Glow"));
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    EXPECT_FALSE(Material::HasFloat("_Glow"));
}

TEST_F(RendererTest, ScreenshotRoundTripsThroughPng) {
    TempDir dir;
    QuadDraw q;
    q.texture = quadrants.get();
    q.dest = {20, 20, 100, 100};
    renderer->DrawQuad(q);
    renderer->Present();
    // The software surface keeps the frame after Present.
    PixelBuffer frame = renderer->ReadPixels();
    // The screenshot is taken after Present, so it depends on the finished frame still being
    // there.
    ASSERT_TRUE(renderer->SaveScreenshot(dir.File("shot.png")));
    PixelBuffer read = PixelBuffer::LoadPng(dir.File("shot.png"));
    ASSERT_EQ(read.Width(), 200);
    ASSERT_EQ(read.Height(), 300);
    // These comparisons allow no tolerance, since PNG is lossless; the last check compares the 200
    // * 300 * 4 bytes of the file with those read before saving.
    EXPECT_EQ(read.At(45, 95), RED);
    EXPECT_EQ(read.At(95, 45), WHITE);
    EXPECT_EQ(read.At(150, 250), BLACK);
    EXPECT_TRUE(std::equal(frame.Bytes(), frame.Bytes() + 200 * 300 * 4, read.Bytes()));
}

TEST_F(RendererTest, ScreenshotToBadPathFails) {
    LogCapture log;
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-folder/shot.png"));
    // The failure has to be reported by the return value and by exactly one logged error.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(RendererTest, TexturesFromPngAndFailures) {
    TempDir dir;
    // Writes its own input file, so the test needs no image stored beside it.
    ASSERT_TRUE(Quadrants(4).SavePng(dir.File("q.png")));
    auto texture = renderer->LoadTexture(dir.File("q.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Size(), Vec2(8, 8));
    QuadDraw q;
    q.texture = texture.get();
    q.dest = {0, 0, 80, 80};
    renderer->DrawQuad(q);
    ExpectPixels({{20, 60, RED}, {60, 20, WHITE}});

    LogCapture log;
    EXPECT_EQ(renderer->LoadTexture(dir.File("missing.png")), nullptr);
    EXPECT_EQ(renderer->CreateTexture(0, 4, nullptr), nullptr);
    // The missing file and the zero width must log one error each, besides returning null.
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(RendererLifetime, TextureOutlivingItsRendererIsHarmless) {
    auto renderer = Renderer::CreateHeadless(16, 16);
    auto texture = renderer->CreateTexture(Quadrants(2));
    ASSERT_TRUE(texture->Valid());
    // The renderer goes first on purpose. It has to clear the texture's native handle, so that
    // releasing the texture afterwards does not touch a renderer that no longer exists.
    renderer.reset();
    EXPECT_FALSE(texture->Valid());
    EXPECT_EQ(texture->Native(), nullptr);
    texture.reset();
}

} // namespace
} // namespace eng
