/*
 * Rewrites an indexed triangle list so that big slanted triangles become several small ones
 * covering the same area. A first pass looks for one triangle that needs cutting, and a list
 * without any returns before the output is touched. Otherwise a second pass copies the whole list
 * in order, each triangle either as it is or cut recursively at its side midpoints. Output
 * vertices are not shared, even where the input shared them.
 */
#include "engine/render/TriangleSplit.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2};
    // The sums are made as int, so 255 + 255 does not wrap; halves round down, 0 and 255 giving
    // 127.
    m.color = {Uint8((a.color.r + b.color.r) / 2), Uint8((a.color.g + b.color.g) / 2),
               Uint8((a.color.b + b.color.b) / 2), Uint8((a.color.a + b.color.a) / 2)};
    return m;
}

// Longer side of the bounding box, not the longest edge: corners (0,0), (30,40), (0,40) give 40,
// though one edge is 50 long.
float Extent(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float w = std::max({a.position.x, b.position.x, c.position.x}) -
                    std::min({a.position.x, b.position.x, c.position.x});
    const float h = std::max({a.position.y, b.position.y, c.position.y}) -
                    std::min({a.position.y, b.position.y, c.position.y});
    return std::max(w, h);
}

/// Half of an upright quad: one side along x and one along y.
bool Upright(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    bool alongX = false, alongY = false;
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& p = *v[i];
        const SDL_Vertex& q = *v[(i + 1) % 3];
        alongX |= p.position.y == q.position.y;
        alongY |= p.position.x == q.position.x;
    }
    return alongX && alongY;
}

bool NeedsSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float maxExtent) {
    return Extent(a, b, c) > maxExtent && !Upright(a, b, c);
}

// Each level halves the extent and makes four triangles: 100 with a limit of 30 goes to 50, then
// 25, so 16 come out. The limit must be above zero for the recursion to end.
void Emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float maxExtent,
          std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    if (Extent(a, b, c) <= maxExtent) {
        for (const SDL_Vertex* v : {&a, &b, &c}) {
            indices.push_back(int(vertices.size()));
            vertices.push_back(*v);
        }
        return;
    }
    // All four parts keep the winding of a, b, c.
    const SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
    Emit(a, ab, ca, maxExtent, vertices, indices);
    Emit(ab, b, bc, maxExtent, vertices, indices);
    Emit(ca, bc, c, maxExtent, vertices, indices);
    Emit(ab, bc, ca, maxExtent, vertices, indices);
}

} // namespace

bool SplitTurnedTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount, float maxExtent,
                          std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
    bool any = false;
    for (int i = 0; i + 2 < indexCount && !any; i += 3)
        any = NeedsSplit(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], maxExtent);
    if (!any) return false;
    outVertices.clear();
    outIndices.clear();
    // One or two indices left over at the end are dropped.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const SDL_Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                         &c = vertices[indices[i + 2]];
        if (NeedsSplit(a, b, c, maxExtent)) {
            Emit(a, b, c, maxExtent, outVertices, outIndices);
            continue;
        }
        for (const SDL_Vertex* v : {&a, &b, &c}) {
            outIndices.push_back(int(outVertices.size()));
            outVertices.push_back(*v);
        }
    }
    return true;
}

} // namespace eng
