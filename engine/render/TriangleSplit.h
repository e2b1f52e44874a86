#pragma once
/// Splits large turned textured triangles into smaller ones. SDL's software renderer maps texels with
/// integer products of texel position and triangle area, which overflow for large triangles far into an
/// atlas and show other sprites' pixels; smaller triangles keep the products in range.
#include <vector>

#include <SDL.h>

namespace eng {

/// Fills out with the triangles of (vertices, indices) where every turned triangle (one without sides
/// along both axes) spans at most maxExtent pixels across; texture coordinates and colours are
/// interpolated. False, leaving out alone, when no triangle needed it.
bool SplitTurnedTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount, float maxExtent,
                          std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);

} // namespace eng
