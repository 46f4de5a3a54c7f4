#include "platform/render/View2D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tr {
namespace {

// Centre (10, 5) m, 5 m above and below, 800x600 px drawn at (100, 50): 60 px per metre.
View2D sampleView() { return View2D({10.0f, 5.0f}, 5.0f, {100, 50, 800, 600}); }

TEST(View2D, MapsKnownWorldPointsToPixels) {
    const View2D view = sampleView();
    EXPECT_FLOAT_EQ(view.pixelsPerMetre(), 60.0f);
    struct Case {
        glm::vec2 world, screen;
    };
    const Case cases[] = {
        {{10, 5}, {500, 350}},                       // centre of the viewport
        {{11, 7}, {560, 230}},                       // right and up in the world is right and up on screen
        {{10, 0}, {500, 650}},                       // bottom edge of the view
        {{10, 10}, {500, 50}},                       // top edge
        {{10 - 5 * 800.0f / 600.0f, 5}, {100, 350}}, // left edge follows the aspect ratio
    };
    for (const Case& c : cases) {
        const glm::vec2 s = view.worldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(view.toPixels(1.5f), 90.0f);
    EXPECT_FLOAT_EQ(view.toMetres(90.0f), 1.5f);
    EXPECT_FLOAT_EQ(View2D::toScreenAngle(std::numbers::pi_v<float> / 2), -std::numbers::pi_v<float> / 2);
}

TEST(View2D, ScreenAndWorldRoundTrip) {
    View2D view = sampleView();
    for (const float size : {0.5f, 5.0f, 80.0f}) {
        view.setSize(size);
        for (const glm::vec2 w : {glm::vec2(-3.25f, 17.5f), glm::vec2(10, 5), glm::vec2(1e3f, -2e2f)}) {
            const glm::vec2 back = view.screenToWorld(view.worldToScreen(w));
            EXPECT_NEAR(back.x, w.x, 1e-3f * (1 + std::abs(w.x)));
            EXPECT_NEAR(back.y, w.y, 1e-3f * (1 + std::abs(w.y)));
        }
    }
    view.setSize(-1.0f);
    EXPECT_FLOAT_EQ(view.size(), 80.0f);
}

TEST(View2D, ZoomKeepsVerticalFramingAndCullsOffscreenBoxes) {
    View2D view = sampleView();
    view.setSize(10.0f);
    EXPECT_FLOAT_EQ(view.pixelsPerMetre(), 30.0f);
    EXPECT_NEAR(view.halfExtents().x, 10.0f * 800.0f / 600.0f, 1e-4f);
    EXPECT_FLOAT_EQ(view.halfExtents().y, 10.0f);
    EXPECT_TRUE(view.overlaps({22, 0}, {24, 1}));     // straddles the right edge (x = 23.33)
    EXPECT_FALSE(view.overlaps({24, 0}, {25, 1}));    // just beyond it
    EXPECT_FALSE(view.overlaps({0, -7}, {1, -5.5f})); // below the bottom (y = -5)
}

} // namespace
} // namespace tr
