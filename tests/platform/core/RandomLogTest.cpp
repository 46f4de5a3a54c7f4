// Seeded random draws and the exact log lines tests depend on.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace tr;

// Draws from the shared generator after seeding it, and reads log lines through a sink of its own;
// both objects come from get(), so what a test sets on them stays until it is put back.
TEST(RandomTest, SameSeedSameDrawsAndRangesHoldTheirEnds) {
    Random& r = Random::get();
    r.seed(7);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(r.range(-2.f, 3.f));
    r.seed(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.range(-2.f, 3.f), first[std::size_t(i)]);

    // Over 200000 draws from 3, 4 and 5 both ends are practically certain to turn up.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200000; ++i) {
        int v = r.rangeInt(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the upper end is excluded";
        float f = r.range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
        glm::vec3 p = r.insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0001f);
        sawLow |= v == 3;
        sawHigh |= v == 5;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower end.
    EXPECT_EQ(r.rangeInt(4, 4), 4);
    EXPECT_EQ(r.range(5.f, 5.f), 5.f);
}

TEST(LogTest, LinesAreExactAndTracesOnlyWhenTracing) {
    Log& log = Log::get();
    std::vector<std::string> out;
    // The sink writes to the local out, so the old one must go back before the test returns.
    auto old = log.setSink([&](Log::Level, const std::string& line) { out.push_back(line); });
    log.setTracing(false);
    log.info("Victory");
    log.trace("scene-loaded Menu");
    log.setTracing(true);
    log.trace("timescale 0");
    log.setTimePrefix([] { return 1.25; });
    log.info("Gameover");
    log.setTimePrefix({});
    log.setTracing(false);
    log.setSink(old);
    std::vector<std::string> want = {"Victory", "trace timescale 0", "[1.250] Gameover"};
    EXPECT_EQ(out, want);
}
