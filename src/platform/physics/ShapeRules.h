#pragma once
// What Box2D accepts as a shape, checked before anything reaches it: its assertions are live, and
// a bad polygon from a level file must be a data error, not an aborted game.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace tr::shapes {

/// Closer than this (metres) counts as the same point; Box2D welds such points.
float minPointDistance();
/// Smallest area (square metres) a polygon may have.
float minPolygonArea();

/// Empty when `points` make a valid polygon (3 to 8 finite points, distinct, convex, with area);
/// otherwise why not. Reorders the points counter-clockwise when they were clockwise.
std::string checkPolygon(std::vector<glm::vec2>& points);
/// Empty when `points` make a valid edge chain (at least 2 finite points, 3 for a loop, no two
/// consecutive points the same, nor the last and first of a loop); otherwise why not.
std::string checkChain(const std::vector<glm::vec2>& points, bool loop);
/// Twice the signed area of a closed outline (positive when counter-clockwise).
float twiceSignedArea(const std::vector<glm::vec2>& points);

} // namespace tr::shapes
