/*
 * Decides whether a list of points can become a Box2D polygon or edge chain, and words the reason
 * when it cannot. Each check relies on the ones before it: the count comes first, then finiteness,
 * then distances, and for polygons area, winding and corners.
 */
#include "platform/physics/ShapeRules.h"

#include <algorithm>
#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/physics/PhysicsMath.h"

namespace tr::shapes {

namespace {
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
std::string num(std::size_t i) { return std::to_string(i); }
} // namespace

float minPointDistance() { return b2_linearSlop; }
float minPolygonArea() { return b2_linearSlop * b2_linearSlop; }

// Shoelace sum: the corners (0,0), (1,0), (1,1), (0,1) give 0 + 1 + 1 + 0 = 2, and the same square
// clockwise gives -2. An empty list gives 0.
float twiceSignedArea(const std::vector<glm::vec2>& p) {
    float a = 0.f;
    for (std::size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a;
}

std::string checkPolygon(std::vector<glm::vec2>& p) {
    const std::size_t n = p.size();
    if (n < 3 || n > std::size_t(b2_maxPolygonVertices))
        return "a polygon needs 3 to " + num(b2_maxPolygonVertices) + " points, not " + num(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!phys::finite(p[i])) return "point " + num(i) + " is not a finite number";
    const float minD = minPointDistance();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (glm::length(p[i] - p[j]) <= minD)
                return "points " + num(i) + " and " + num(j) + " are the same point (closer than 5 mm)";
    float area2 = twiceSignedArea(p);
    // Written as a negated "greater than" so that a NaN from overflowing products is refused too.
    if (!(std::abs(area2) * 0.5f > minPolygonArea()))
        return "the polygon has no area (its points lie on a line)";
    // From here p runs counter-clockwise, while area2 keeps the sign of the caller's order; the
    // message below needs it to name the caller's point. With n = 4, clockwise input and i = 0,
    // corner 1 here was the caller's point 4 - 1 - 1 = 2.
    if (area2 < 0) std::reverse(p.begin(), p.end());
    // Convex and simple: every corner turns left, and the turns add up to one full turn (a star
    // whose corners all turn left goes round twice).
    float turning = 0.f;
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 e1 = p[(i + 1) % n] - p[i];
        glm::vec2 e2 = p[(i + 2) % n] - p[(i + 1) % n];
        float c = cross(e1, e2);
        // Dividing by both lengths would give the sine of the turn, so the tolerance is the same
        // for small and large outlines, and nearly straight corners pass.
        if (c < -1e-4f * glm::length(e1) * glm::length(e2))
            return "the polygon is concave at point " + num(area2 < 0 ? n - 1 - (i + 1) % n : (i + 1) % n) +
                   " (split it into convex colliders)";
        turning += std::atan2(c, glm::dot(e1, e2));
    }
    // A square turns 4 x 90 = 360 degrees and passes; a five-pointed star turns 5 x 144 = 720 and
    // is refused.
    if (std::abs(turning - 2.f * phys::kPi) > 0.01f) return "the polygon crosses itself";
    return {};
}

std::string checkChain(const std::vector<glm::vec2>& p, bool loop) {
    const std::size_t n = p.size();
    if (n < (loop ? 3u : 2u))
        return loop ? "a loop needs at least 3 points" : "an edge needs at least 2 points";
    for (std::size_t i = 0; i < n; ++i)
        if (!phys::finite(p[i])) return "point " + num(i) + " is not a finite number";
    const float minD = minPointDistance();
    // Only neighbours are compared, so a chain may cross itself or come back to an earlier point.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (glm::length(p[i + 1] - p[i]) <= minD)
            return "points " + num(i) + " and " + num(i + 1) + " are the same point (closer than 5 mm)";
    if (loop && glm::length(p[n - 1] - p[0]) <= minD)
        return "the last point repeats the first (a loop closes by itself)";
    return {};
}

} // namespace tr::shapes
