#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>

// Plane polygon helpers the tessellator builds on; pure functions, no SDL.
namespace tr::geometry {

// Twice the signed area; positive when the contour turns from +x towards +y.
float doubleSignedArea(std::span<const glm::vec2> pts);
bool isConvex(std::span<const glm::vec2> pts);
// Ear clipping for simple polygons of either winding. Appends index triples into `pts` to `out`,
// each triangle wound positively whatever the polygon's winding.
// Returns false for self-intersecting input, after still covering it as well as it can.
bool triangulate(std::span<const glm::vec2> pts, std::vector<int>& out);
// Drops repeated points (including a closing copy of the first) that would produce zero-length
// edges and break normals.
void removeDuplicates(std::span<const glm::vec2> in, std::vector<glm::vec2>& out);
// Convex hull (positive winding, no straight vertices) of `pts`; `pts` is reordered.
void convexHull(std::vector<glm::vec2>& pts, std::vector<glm::vec2>& out);

} // namespace tr::geometry
