/*
 * Checks triangulation, convexity, duplicate removal and hull building on small outlines whose
 * answers can be worked out by hand. The tiling test takes every outline in both vertex orders and
 * judges the triangles by winding, area and position instead of a fixed index list, so a different
 * but valid cut still passes.
 */
#include "platform/render/PolygonMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tr {
namespace {

// Twice the signed area, positive when a, b, c turn from +x towards +y: (0,0), (10,0), (0,10)
// gives 100. It stays doubled so that sums compare directly with doubleSignedArea.
float triangleArea2(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Even-odd test: inside flips at each edge crossed by a ray from p towards larger x. Comparing
// with > at both ends counts a shared vertex once and skips horizontal edges, so the division
// never has a zero divisor.
bool insidePolygon(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

struct PolygonCase {
    const char* name;
    std::vector<glm::vec2> points;
};

std::vector<PolygonCase> polygonCases() {
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        // Radii alternate between 30 and 12 every 36 degrees, which makes five points with five
        // notches between them.
        const float r = (i % 2) ? 12.0f : 30.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<PolygonCase> cases = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"l_shape", {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}}},
        {"comb",
         {{0, 0},
          {30, 0},
          {30, 30},
          {25, 30},
          {25, 5},
          {20, 5},
          {20, 30},
          {15, 30},
          {15, 5},
          {10, 5},
          {10, 30},
          {0, 30}}},
        {"straight_runs", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 5}, {0, 10}}},
        {"star", star},
        // A spiral-ish outline whose ears are mostly blocked by other vertices.
        {"hook",
         {{0, 0},
          {40, 0},
          {40, 40},
          {10, 40},
          {10, 15},
          {30, 15},
          {30, 30},
          {20, 30},
          {20, 25},
          {25, 25},
          {25, 20},
          {15, 20},
          {15, 35},
          {35, 35},
          {35, 5},
          {0, 5}}},
    };
    // The count is taken before the loop because the loop appends to the same vector; testing
    // against cases.size() would never end.
    const std::size_t n = cases.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<glm::vec2> rev(cases[i].points.rbegin(), cases[i].points.rend());
        cases.push_back({"reversed", rev});
    }
    return cases;
}

// Triangles must tile the polygon: right count, all wound positively, total area equal to the
// polygon's, and every triangle inside it (an ear cut across a notch fails the last two).
TEST(PolygonMath, EarClippingTilesSimplePolygons) {
    for (const auto& [name, pts] : polygonCases()) {
        SCOPED_TRACE(name);
        std::vector<int> tris;
        EXPECT_TRUE(geometry::triangulate(pts, tris));
        ASSERT_EQ(tris.size() % 3, 0u);
        // A simple polygon of n points needs n - 2 triangles. This is an upper bound, so leaving
        // out flat triangles on straight runs is allowed.
        EXPECT_LE(tris.size() / 3, pts.size() - 2);
        const float polygonArea = geometry::doubleSignedArea(pts);
        float sum = 0.0f;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const glm::vec2 a = pts[static_cast<std::size_t>(tris[t])];
            const glm::vec2 b = pts[static_cast<std::size_t>(tris[t + 1])];
            const glm::vec2 c = pts[static_cast<std::size_t>(tris[t + 2])];
            const float area = triangleArea2(a, b, c);
            // Holds for the reversed outlines too: their polygonArea is negative, yet their
            // triangles must still come out positive. That is why the total is compared with its
            // absolute value.
            EXPECT_GE(area, 0.0f) << "triangle " << t / 3 << " is turned over";
            sum += std::abs(area);
            // The centroid of a flat triangle lies on its edge, where the even-odd test can answer
            // either way, so slivers are left out.
            if (std::abs(area) > 1e-3f) {
                EXPECT_TRUE(insidePolygon((a + b + c) / 3.0f, pts)) << "triangle " << t / 3 << " outside";
            }
        }
        EXPECT_NEAR(sum, std::abs(polygonArea), 1e-3f * std::abs(polygonArea));
    }
}

TEST(PolygonMath, EarClippingGivesUpCleanlyOnBadInput) {
    std::vector<int> tris;
    const std::vector<glm::vec2> line = {{0, 0}, {5, 5}, {10, 10}};
    EXPECT_FALSE(geometry::triangulate(line, tris));
    // The edges (0,0)-(10,10) and (10,0)-(0,10) cross at (5,5). The return value is ignored, since
    // only termination and index range matter here.
    const std::vector<glm::vec2> bowtie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    geometry::triangulate(bowtie, tris); // must terminate and stay in range
    for (const int i : tris) EXPECT_TRUE(i >= 0 && i < 4);
}

TEST(PolygonMath, ConvexityDuplicatesAndHull) {
    EXPECT_TRUE(geometry::isConvex(std::vector<glm::vec2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // The same square wound the other way: convexity must not depend on vertex order.
    EXPECT_TRUE(geometry::isConvex(std::vector<glm::vec2>{{0, 10}, {10, 10}, {10, 0}, {0, 0}}));
    EXPECT_FALSE(geometry::isConvex(std::vector<glm::vec2>{{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}}));
    std::vector<glm::vec2> out;
    // The last point repeats the first, so the pair that meets where the outline closes has to be
    // merged as well.
    geometry::removeDuplicates(std::vector<glm::vec2>{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}}, out);
    EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 1}}));

    // A rounded outline dented by pixel snapping comes back convex, straight runs and repeats gone.
    std::vector<glm::vec2> dented = {{0, 0}, {5, 0}, {10, 0}, {9, 5}, {10, 10}, {0, 10}, {0, 10}, {1, 5}};
    std::vector<glm::vec2> hull;
    geometry::convexHull(dented, hull);
    // (5,0) lies on a side, (9,5) and (1,5) lie inside and (0,10) is repeated, which leaves the
    // four corners of a 10 by 10 square with a doubled area of 200.
    EXPECT_EQ(hull.size(), 4u);
    EXPECT_TRUE(geometry::isConvex(hull));
    EXPECT_GT(geometry::doubleSignedArea(hull), 0.0f);
    EXPECT_FLOAT_EQ(geometry::doubleSignedArea(hull), 200.0f);
}

} // namespace
} // namespace tr
