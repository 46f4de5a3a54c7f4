#pragma once
// One seeded generator for every random draw, so that a seed, an input script and a build give the
// same run every time.
#include <cstdint>
#include <glm/vec3.hpp>
#include <random>

namespace tr {

class Random {
public:
    static Random& get();
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Uniform float in [a, b], both ends included.
    float range(float a, float b);
    /// Uniform int in [a, b); returns a when the range is empty.
    int rangeInt(int a, int b);
    /// Uniform point inside the unit sphere.
    glm::vec3 insideUnitSphere();
    float value() { return range(0.f, 1.f); }

private:
    std::mt19937_64 gen_{12345};
};

inline Random& random() { return Random::get(); }

} // namespace tr
