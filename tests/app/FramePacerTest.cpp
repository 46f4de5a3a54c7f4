// Window pacing, on a simulated clock: the pacer sees only when presents happen.

#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tr {
namespace {

// Runs `frames` frames of `work` seconds each; a display with vertical sync makes every present
// wait for the next refresh of `refresh` seconds. Returns the average present-to-present time and
// the sleep asked for over the last frames.
struct Paced {
    double interval = 0;
    double lastSleep = 0;
    bool displayPaces = false;
};
Paced simulate(double work, double refresh, int frames = 240) {
    FramePacer p;
    double t = 0, firstMeasured = 0;
    const int skip = 20; // the first frames learn the display
    for (int i = 0; i < frames; ++i) {
        t += work;
        if (refresh > 0) t = std::ceil(t / refresh - 1e-9) * refresh;
        if (i == skip) firstMeasured = t;
        const double sleep = p.afterPresent(t);
        EXPECT_GE(sleep, 0.0);
        EXPECT_LE(sleep, FramePacer::kPeriod);
        t += sleep;
        if (i == frames - 1)
            return {(t - sleep - firstMeasured) / double(frames - 1 - skip), sleep, p.displayPaces()};
    }
    return {};
}

TEST(FramePacer, KeepsSixtyFramesASecond) {
    struct Case {
        const char* what;
        double work, refresh;
        bool displayPaces;
    };
    const Case cases[] = {
        {"no vertical sync, light frames", 0.002, 0, false},
        {"no vertical sync, heavy frames", 0.012, 0, false},
        {"a 60 Hz display that waits for its refresh", 0.003, 1.0 / 60.0, true},
        {"a 120 Hz display", 0.002, 1.0 / 120.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Paced r = simulate(c.work, c.refresh);
        EXPECT_NEAR(r.interval, 1.0 / 60.0, 2e-4);
        EXPECT_EQ(r.displayPaces, c.displayPaces);
        // Waiting on top of a display that waits already would miss every other refresh.
        if (c.displayPaces) {
            EXPECT_EQ(r.lastSleep, 0.0);
        }
    }
}

TEST(FramePacer, AFrameThatRanLateIsNotMadeUpWithARush) {
    FramePacer p;
    double t = 0;
    for (int i = 0; i < 10; ++i) {
        t += 0.002;
        t += p.afterPresent(t);
    }
    // A stall of a tenth of a second: no sleep now, and the next frame is a whole period later.
    t += 0.1;
    EXPECT_EQ(p.afterPresent(t), 0.0);
    t += 0.002;
    EXPECT_NEAR(p.afterPresent(t), FramePacer::kPeriod - 0.002, 1e-9);
}

} // namespace
} // namespace tr
