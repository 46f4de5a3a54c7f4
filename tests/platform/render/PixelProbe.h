/*
 * Turns RGBA bytes read back from a canvas into values a test can compare. A colour prints as
 * readable text in failure messages, and a whole picture is reduced to the count and bounds of the
 * pixels that differ from a background.
 */
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/render/Color.h"

namespace tr {

inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "rgba(" << int(p.r) << ',' << int(p.g) << ',' << int(p.b) << ',' << int(p.a) << ')';
}

} // namespace tr

namespace tr::test {

inline bool near(Rgba a, Rgba b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Nothing checks the range, so x must be in [0, width) and y inside the picture. With width 320,
// pixel (5, 2) starts at byte (2 * 320 + 5) * 4 = 2580.
inline Rgba at(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Bounding box of every pixel that differs from the background.
struct Marked {
    int count = 0;
    // Reversed limits let the first hit set all four. They stay reversed when nothing is marked,
    // so test count before trusting them.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};

inline Marked marked(const std::vector<std::uint8_t>& rgba, int width, int height, Rgba background) {
    Marked m;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(rgba, width, x, y) == background) continue;
            ++m.count;
            m.minX = std::min(m.minX, x);
            m.minY = std::min(m.minY, y);
            m.maxX = std::max(m.maxX, x);
            m.maxY = std::max(m.maxY, y);
        }
    }
    return m;
}

} // namespace tr::test
