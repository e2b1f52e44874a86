/*
 * Checks that large rotated quads show the right part of their texture, and that the triangle
 * splitting used for such shapes keeps to its limits. The first test draws through a headless
 * renderer and reads pixels back. The second calls SplitTurnedTriangles directly and compares each
 * resulting piece with the mapping of the whole triangle.
 */
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "engine/render/Renderer.h"
#include "engine/render/TriangleSplit.h"
#include "RenderTestUtil.h"

namespace eng {
namespace {

using namespace test;

/// A wide atlas whose last 100 columns are red and the rest blue: sprites far from the atlas's
/// origin are where large turned quads used to sample the wrong texels.
PixelBuffer WideAtlas() {
    PixelBuffer pixels(4096, 64);
    pixels.FillRect(0, 0, 3996, 64, BLUE);
    pixels.FillRect(3996, 0, 100, 64, RED);
    return pixels;
}

} // namespace

TEST(TurnedQuadTest, ALargeTurnedQuadShowsItsOwnTexels) {
    auto renderer = Renderer::CreateHeadless(1000, 1000);
    ASSERT_NE(renderer, nullptr);
    auto atlas = renderer->CreateTexture(WideAtlas());
    ASSERT_NE(atlas, nullptr);
    for (float angle : {0.0f, 5.0f, 30.0f, -170.0f}) {
        renderer->BeginFrame(Color::Black());
        QuadDraw q;
        q.texture = atlas.get();
        // Lies wholly in the red columns, from 4006 to 4086 of 3996 to 4096, so a blue pixel on
        // screen would mean that sampling slipped by more than 10 texels.
        q.source = {4006, 8, 80, 48};
        q.dest = {100, 100, 800, 800};
        q.rotation = angle;
        renderer->DrawQuad(q);
        renderer->DrawSliced(q, Border{20, 20, 20, 20});
        const PixelBuffer frame = renderer->ReadPixels();
        // All three points are within 170 pixels of the centre at (500, 500), so the 800 wide quad
        // covers them at each of the angles.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{500, 500}, {400, 600}, {620, 380}})
            EXPECT_PRED3(Near, frame.At(x, y), RED, 3) << "turned " << angle << " at " << x << ", " << y;
    }
}

TEST(TurnedQuadTest, OnlyLargeTurnedTrianglesAreSplit) {
    auto vertex = [](float x, float y, float u, float v) {
        SDL_Vertex s{};
        s.position = {x, y};
        s.tex_coord = {u, v};
        s.color = {255, 255, 255, 255};
        return s;
    };
    const int indices[] = {0, 1, 2};
    std::vector<SDL_Vertex> outVertices;
    std::vector<int> outIndices;

    // Upright, however large: SDL draws it as a rectangle copy.
    const SDL_Vertex upright[] = {vertex(0, 0, 0, 0), vertex(900, 0, 1, 0), vertex(0, 900, 0, 1)};
    EXPECT_FALSE(SplitTurnedTriangles(upright, indices, 3, 128, outVertices, outIndices));
    // Turned but small.
    const SDL_Vertex small[] = {vertex(0, 0, 0, 0), vertex(100, 20, 1, 0), vertex(-20, 100, 0, 1)};
    EXPECT_FALSE(SplitTurnedTriangles(small, indices, 3, 128, outVertices, outIndices));

    // Spans 700 by 600 pixels, so it has to be cut up.
    const SDL_Vertex turned[] = {vertex(0, 0, 0, 0), vertex(600, 100, 1, 0), vertex(-100, 600, 0, 1)};
    ASSERT_TRUE(SplitTurnedTriangles(turned, indices, 3, 128, outVertices, outIndices));
    // Fatal, because the loop reads the indices in threes.
    ASSERT_EQ(outIndices.size() % 3, 0u);
    EXPECT_GT(outIndices.size(), 3u);
    for (size_t i = 0; i < outIndices.size(); i += 3) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (size_t k = 0; k < 3; ++k) {
            const SDL_Vertex& v = outVertices[size_t(outIndices[i + k])];
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
            // The texture follows the same affine map as the whole triangle: u along (600, 100), v along
            // (-100, 600).
            const float det = 600.0f * 600 - (-100.0f) * 100;
            // Inverts the edge matrix to get the texture position from the screen position. With
            // det = 370000, the corner (600, 100) gives u = (360000 + 10000) / 370000 = 1 and w =
            // (-60000 + 60000) / 370000 = 0, matching its vertex.
            const float u = (v.position.x * 600 + v.position.y * 100) / det;
            const float w = (-v.position.x * 100 + v.position.y * 600) / det;
            EXPECT_NEAR(v.tex_coord.x, u, 1e-4);
            EXPECT_NEAR(v.tex_coord.y, w, 1e-4);
        }
        // The limit applies to the bounding box of each piece, not to its edge lengths.
        EXPECT_LE(maxX - minX, 128);
        EXPECT_LE(maxY - minY, 128);
    }
}

} // namespace eng
