#include "platform/render/Tessellator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

namespace tr {
namespace {

TEST(Tessellator, CurvesStayWithinAQuarterPixelAndSmallOnesStayCheap) {
    for (const float r : {0.5f, 2.0f, 8.0f, 40.0f, 300.0f}) {
        const int n = Tessellator::segmentsFor(r, 2.0f * std::numbers::pi_v<float>);
        const float sag = r * (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(n)));
        EXPECT_LE(sag, 0.25f + 1e-4f) << "radius " << r;
        EXPECT_GE(n, 8);
    }
    EXPECT_LE(Tessellator::segmentsFor(3.0f, 2.0f * std::numbers::pi_v<float>), 16);
    EXPECT_LE(Tessellator::segmentsFor(1e6f, 2.0f * std::numbers::pi_v<float>), 256);

    std::vector<glm::vec2> circle;
    Tessellator::circle({5, 7}, 20, circle);
    for (const glm::vec2 p : circle) EXPECT_NEAR(glm::length(p - glm::vec2(5, 7)), 20.0f, 1e-3f);
}

TEST(Tessellator, ConvexFillIsATriangleStrip) {
    std::vector<glm::vec2> circle;
    Tessellator::circle({0, 0}, 50, circle);
    Tessellator t;
    t.fill(circle, SDL_Color{255, 0, 0, 255});
    EXPECT_EQ(t.indices().size(), 3 * (circle.size() - 2));
    // The strip walks down the shape: no triangle reaches from the top to the bottom, as fan
    // triangles from one rim vertex would, so each stays cheap for a bounding-box rasteriser.
    for (std::size_t i = 0; i < t.indices().size(); i += 3) {
        float lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < 3; ++k) {
            const float y = t.vertices()[static_cast<std::size_t>(t.indices()[i + k])].position.y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        EXPECT_LT(hi - lo, 20.0f);
    }
}

} // namespace
} // namespace tr
