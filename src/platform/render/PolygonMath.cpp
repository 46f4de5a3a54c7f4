/*
 * Area, convexity, triangulation and hull all rest on the sign of one 2D cross product, which
 * tells which way a corner turns. The triangulator uses the signed area to walk either winding in
 * the positive direction, so its ear tests need handle only one case. It appends to its output,
 * whereas removeDuplicates and convexHull replace theirs.
 */
#include "platform/render/PolygonMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace tr::geometry {

namespace {

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Counter-clockwise (positive) triangle; points on an edge count as inside so a vertex touching
    // a candidate ear blocks it.
    return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f && cross(a - c, p - c) >= 0.0f;
}

} // namespace

// Shoelace sum: (0,0), (2,0), (2,1), (0,1) gives 0 + 2 + 2 + 0 = 4 for an area of 2. An empty span
// gives 0.
float doubleSignedArea(std::span<const glm::vec2> pts) {
    float sum = 0.0f;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) sum += cross(pts[i], pts[(i + 1) % n]);
    return sum;
}

bool isConvex(std::span<const glm::vec2> pts) {
    const std::size_t n = pts.size();
    if (n < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        // Both z and the threshold below grow with the square of the size, so scaling a shape does
        // not change the verdict.
        const float z = cross(b - a, c - b);
        // Nearly straight joints come from curve sampling and float noise; they decide nothing.
        if (std::abs(z) <= 1e-6f * (glm::dot(b - a, b - a) + glm::dot(c - b, c - b))) continue;
        const int s = z > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    // Still 0 when no corner bent enough to count, as with points on one line.
    return sign != 0;
}

bool triangulate(std::span<const glm::vec2> pts, std::vector<int>& out) {
    const int n = static_cast<int>(pts.size());
    if (n < 3) return false;
    const float area = doubleSignedArea(pts);
    if (area == 0.0f) return false;

    std::vector<int> ring(static_cast<std::size_t>(n));
    // A negative outline is walked backwards: four points start as 3, 2, 1, 0. The entries remain
    // indices into pts, so triples can be output as they are.
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = area > 0.0f ? i : n - 1 - i;

    // Adding m before subtracting keeps the unsigned index from wrapping: j = 0 with m = 5 gives
    // 4.
    auto corner = [&](std::size_t j, std::size_t m) {
        return std::array<int, 3>{ring[(j + m - 1) % m], ring[j], ring[(j + 1) % m]};
    };
    auto turn = [&](const std::array<int, 3>& t) {
        const glm::vec2 a = pts[static_cast<std::size_t>(t[0])];
        const glm::vec2 b = pts[static_cast<std::size_t>(t[1])];
        const glm::vec2 c = pts[static_cast<std::size_t>(t[2])];
        return cross(b - a, c - b);
    };
    auto isEar = [&](const std::array<int, 3>& t) {
        if (turn(t) <= 0.0f) return false; // reflex or straight
        const glm::vec2 a = pts[static_cast<std::size_t>(t[0])];
        const glm::vec2 b = pts[static_cast<std::size_t>(t[1])];
        const glm::vec2 c = pts[static_cast<std::size_t>(t[2])];
        for (const int other : ring) {
            const glm::vec2 p = pts[static_cast<std::size_t>(other)];
            // Vertices at the same position as a corner are skipped as well; insideTriangle counts
            // the border as inside, so they would block the ear.
            if (other == t[0] || other == t[1] || other == t[2] || p == a || p == b || p == c) continue;
            if (insideTriangle(p, a, b, c)) return false;
        }
        return true;
    };

    bool clean = true;
    std::size_t k = 0;
    // Each pass removes one vertex, so the loop ends, and n points yield at most n - 2 triangles.
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        std::size_t tries = 0;
        while (tries < m && !isEar(corner(k, m))) {
            k = (k + 1) % m;
            ++tries;
        }
        if (tries == m) {
            // No ear left: straight runs or a self-intersecting outline. A straight vertex adds no
            // area and can simply go; otherwise cut one anyway so we always terminate.
            float flattest = std::numeric_limits<float>::max();
            for (std::size_t j = 0; j < m; ++j) {
                const auto t = corner(j, m);
                const glm::vec2 e0 =
                    pts[static_cast<std::size_t>(t[1])] - pts[static_cast<std::size_t>(t[0])];
                const glm::vec2 e1 =
                    pts[static_cast<std::size_t>(t[2])] - pts[static_cast<std::size_t>(t[1])];
                // Independent of size: 0 for a straight vertex, 0.5 for a right angle between
                // equal edges. The small constant keeps the divisor above zero when points
                // coincide.
                const float bend = std::abs(turn(t)) / (glm::dot(e0, e0) + glm::dot(e1, e1) + 1e-12f);
                if (bend < flattest) {
                    flattest = bend;
                    k = j;
                }
            }
            if (flattest > 1e-4f) {
                clean = false;
                const auto t = corner(k, m);
                out.insert(out.end(), t.begin(), t.end());
            }
        } else {
            const auto t = corner(k, m);
            out.insert(out.end(), t.begin(), t.end());
        }
        // Afterwards k names the vertex that followed the removed one, and the search resumes
        // there; the modulo returns it to 0 when the last entry went.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        k %= ring.size();
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return clean;
}

// The input must not view out's own storage, because out is cleared before it is read.
void removeDuplicates(std::span<const glm::vec2> in, std::vector<glm::vec2>& out) {
    out.clear();
    // Compared with squared distances, so it stands for a spacing of 1e-4. The distance is taken
    // to the last kept point, so a run of tiny steps still yields a point once it has moved far
    // enough.
    constexpr float kEps2 = 1e-8f;
    for (const glm::vec2 p : in) {
        if (!out.empty()) {
            const glm::vec2 d = p - out.back();
            if (glm::dot(d, d) <= kEps2) continue;
        }
        out.push_back(p);
    }
    while (out.size() > 1) {
        const glm::vec2 d = out.front() - out.back();
        if (glm::dot(d, d) > kEps2) break;
        out.pop_back();
    }
}

void convexHull(std::vector<glm::vec2>& pts, std::vector<glm::vec2>& out) {
    out.clear();
    // The chain needs this order, and it also puts equal points side by side, as std::unique
    // requires.
    std::sort(pts.begin(), pts.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) {
        out = pts;
        return;
    }
    // Andrew's monotone chain: lower hull left to right, then upper hull back.
    out.resize(2 * pts.size());
    // Number of points held in out, used as a stack. A zero turn pops too, so (1,0) goes when
    // (2,0) follows (0,0).
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(out[k - 1] - out[k - 2], pts[i] - out[k - 2]) <= 0.0f) --k;
        out[k++] = pts[i];
    }
    // Starts at the second-last point, since the rightmost already ends the lower hull; the bound
    // lower keeps that hull from being popped.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(out[k - 1] - out[k - 2], pts[i] - out[k - 2]) <= 0.0f) --k;
        out[k++] = pts[i];
    }
    // The way back ends on the starting point, so its second copy is cut off.
    out.resize(k - 1);
}

} // namespace tr::geometry
