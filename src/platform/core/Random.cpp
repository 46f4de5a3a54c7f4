/*
 * Draws floats, integers and points from one generator, so the order of the calls decides which
 * value each one gets.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace tr {

Random& Random::get() {
    static Random instance;
    return instance;
}

float Random::range(float a, float b) {
    if (a > b) std::swap(a, b);
    // Draw on a closed grid so that both ends can actually come out.
    constexpr std::uint64_t steps = (1ull << 24);
    // Both 0 and 2^24 can come out. For a = 2 and b = 4, a draw of 8388608 gives t = 0.5 and the
    // result 3.
    std::uniform_int_distribution<std::uint64_t> d(0, steps);
    double t = double(d(gen_)) / double(steps);
    return float(a + (double(b) - double(a)) * t);
}

int Random::rangeInt(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

glm::vec3 Random::insideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    for (;;) {
        glm::vec3 p(d(gen_), d(gen_), d(gen_));
        // A point outside the ball is drawn again, so the number of draws used varies from call to
        // call.
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

} // namespace tr
