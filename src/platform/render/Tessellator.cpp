#include "platform/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace tr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How far a chord may sag from the true curve, in pixels. A quarter pixel is invisible without
// antialiasing and keeps a 20 px blood drop to a few dozen triangles.
constexpr float kCurveTolerance = 0.25f;
// Sharp corners would otherwise send the mitred inner edge far across the shape.
constexpr float kMiterLimit = 4.0f;

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec2 leftNormal(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    return len > 0.0f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.0f);
}

// Offset of a joint between two edges with unit normals n0 and n1, such that both offset edges
// lie `distance` away from the originals.
glm::vec2 miter(glm::vec2 n0, glm::vec2 n1, float distance) {
    glm::vec2 m = n0 + n1;
    const float len = glm::length(m);
    if (len < 1e-4f) return n1 * distance; // edge folds back on itself
    m /= len;
    const float cosHalf = std::max(glm::dot(m, n1), 1.0f / kMiterLimit);
    return m * (distance / cosHalf);
}

void appendArc(glm::vec2 centre, float radius, float from, float sweep, int segments,
               std::vector<glm::vec2>& out) {
    // Rotating a unit vector by a fixed step costs two multiplies per point instead of two trig
    // calls; the drift over at most a few hundred steps is far below a pixel.
    const float step = sweep / static_cast<float>(segments);
    const float cs = std::cos(step), sn = std::sin(step);
    glm::vec2 dir(std::cos(from), std::sin(from));
    for (int i = 0; i <= segments; ++i) {
        out.push_back(centre + dir * radius);
        dir = {dir.x * cs - dir.y * sn, dir.x * sn + dir.y * cs};
    }
}

glm::vec2 rotate(glm::vec2 v, float cs, float sn) { return {v.x * cs - v.y * sn, v.x * sn + v.y * cs}; }

} // namespace

int Tessellator::segmentsFor(float radius, float arcRadians) {
    const float turns = std::abs(arcRadians) / (2.0f * kPi);
    const int minimum = std::max(1, static_cast<int>(std::ceil(turns * 8.0f)));
    const int maximum = std::max(minimum, static_cast<int>(std::ceil(turns * 256.0f)));
    if (!(radius > 0.0f)) return minimum;
    const float step = 2.0f * std::acos(1.0f - std::min(kCurveTolerance / radius, 1.0f));
    const int wanted = static_cast<int>(std::ceil(std::abs(arcRadians) / step));
    return std::clamp(wanted, minimum, maximum);
}

void Tessellator::circle(glm::vec2 centre, float radius, std::vector<glm::vec2>& out, int segments) {
    const int n = segments > 2 ? segments : segmentsFor(radius, 2.0f * kPi);
    // Starting at the top lets the convex strip run straight down the circle.
    appendArc(centre, radius, -0.5f * kPi, 2.0f * kPi * static_cast<float>(n - 1) / static_cast<float>(n),
              n - 1, out);
}

void Tessellator::rect(glm::vec2 centre, glm::vec2 halfSize, float angle, std::vector<glm::vec2>& out) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    const glm::vec2 corners[4] = {{-halfSize.x, -halfSize.y},
                                  {halfSize.x, -halfSize.y},
                                  {halfSize.x, halfSize.y},
                                  {-halfSize.x, halfSize.y}};
    for (const glm::vec2 c : corners) out.push_back(centre + rotate(c, cs, sn));
}

void Tessellator::roundedRect(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, float angle,
                              std::vector<glm::vec2>& out, int segments) {
    const float r = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
    if (r <= 0.0f && segments <= 0) {
        rect(centre, halfSize, angle, out);
        return;
    }
    const std::size_t first = out.size();
    const int segs = segments > 0 ? segments : segmentsFor(r, 0.5f * kPi);
    const glm::vec2 inner = halfSize - glm::vec2(r);
    appendArc({inner.x, -inner.y}, r, -0.5f * kPi, 0.5f * kPi, segs, out);
    appendArc({inner.x, inner.y}, r, 0.0f, 0.5f * kPi, segs, out);
    appendArc({-inner.x, inner.y}, r, 0.5f * kPi, 0.5f * kPi, segs, out);
    appendArc({-inner.x, -inner.y}, r, kPi, 0.5f * kPi, segs, out);
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (std::size_t i = first; i < out.size(); ++i) out[i] = centre + rotate(out[i], cs, sn);
}

void Tessellator::capsule(glm::vec2 a, glm::vec2 b, float radius, std::vector<glm::vec2>& out, int segments) {
    const glm::vec2 d = b - a;
    const int segs = segments > 0 ? segments : segmentsFor(radius, kPi);
    if (glm::dot(d, d) < 1e-8f) {
        circle(a, radius, out, 2 * segs + 2);
        return;
    }
    const float heading = std::atan2(d.y, d.x);
    appendArc(b, radius, heading - 0.5f * kPi, kPi, segs, out);
    appendArc(a, radius, heading + 0.5f * kPi, kPi, segs, out);
}

void Tessellator::clear() {
    vertices_.clear();
    indices_.clear();
}

void Tessellator::roundPositions() {
    for (SDL_Vertex& v : vertices_) {
        v.position.x = std::floor(v.position.x + 0.5f);
        v.position.y = std::floor(v.position.y + 0.5f);
    }
}

namespace {

bool isAxisRightTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto cornerAt = [](glm::vec2 v, glm::vec2 u, glm::vec2 w) {
        return (u.x == v.x && w.y == v.y) || (u.y == v.y && w.x == v.x);
    };
    return cornerAt(a, b, c) || cornerAt(b, c, a) || cornerAt(c, a, b);
}

bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

void Tessellator::prepareForSoftwareRenderer() {
    const std::size_t count = indices_.size() / 3;
    auto vertex = [this](std::size_t t, int j) -> const SDL_Vertex& {
        return vertices_[static_cast<std::size_t>(indices_[3 * t + static_cast<std::size_t>(j)])];
    };
    auto pos = [&](std::size_t t, int j) {
        const SDL_FPoint p = vertex(t, j).position;
        return glm::vec2(p.x, p.y);
    };
    // Corners that triangles t-1 and t share by position (3 means all), with the leftover corners.
    auto sharedCorners = [&](std::size_t t, glm::vec2(&shared)[2], glm::vec2& lonePrev, glm::vec2& loneCur) {
        int sharedCount = 0;
        for (int j = 0; j < 3; ++j) {
            const glm::vec2 p = pos(t - 1, j);
            if (p == pos(t, 0) || p == pos(t, 1) || p == pos(t, 2)) {
                if (sharedCount == 2) return 3;
                shared[sharedCount++] = p;
            } else {
                lonePrev = p;
            }
        }
        if (sharedCount == 2) {
            for (int j = 0; j < 3; ++j) {
                const glm::vec2 p = pos(t, j);
                if (p != shared[0] && p != shared[1]) loneCur = p;
            }
        }
        return sharedCount;
    };
    // Triangles t-1 and t as SDL's rectangle fill wants them: a shared diagonal, the other two
    // corners completing an axis-aligned box around it, one colour throughout.
    auto isBox = [&](std::size_t t) {
        glm::vec2 shared[2], lonePrev{}, loneCur{};
        if (sharedCorners(t, shared, lonePrev, loneCur) != 2) return false;
        const glm::vec2 a = shared[0], b = shared[1];
        const glm::vec2 k0{a.x, b.y}, k1{b.x, a.y};
        if (a.x == b.x || a.y == b.y) return false;
        if (!((loneCur == k0 && lonePrev == k1) || (loneCur == k1 && lonePrev == k0))) return false;
        for (int j = 0; j < 3; ++j) {
            if (!sameColor(vertex(t - 1, j).color, vertex(t, 0).color) ||
                !sameColor(vertex(t, j).color, vertex(t, 0).color)) {
                return false;
            }
        }
        return true;
    };
    // Whether SDL would examine triangles t-1 and t the slow way: two corners shared and one of
    // them an axis-aligned right triangle, yet not a real rectangle.
    auto slowPair = [&](std::size_t t) {
        glm::vec2 shared[2], lonePrev{}, loneCur{};
        if (sharedCorners(t, shared, lonePrev, loneCur) != 2) return false;
        const bool right = isAxisRightTriangle(pos(t - 1, 0), pos(t - 1, 1), pos(t - 1, 2)) ||
                           isAxisRightTriangle(pos(t, 0), pos(t, 1), pos(t, 2));
        return right && !isBox(t);
    };

    // Between slow pairs goes a zero-area triangle off the surface, which SDL skips and which
    // shares no corner with anything.
    unsharedVertices_.clear();
    unsharedIndices_.clear();
    const SDL_Vertex separator{{-16.0f, -16.0f}, {0, 0, 0, 0}, {0.0f, 0.0f}};
    bool pairedWithPrevious = false;
    for (std::size_t t = 0; t < count; ++t) {
        // A pair SDL fills as a rectangle is taken whole, so the triangle after it starts afresh
        // (a wrong guess here would only cost speed: no vertex is shared any more).
        if (t > 0 && !pairedWithPrevious && slowPair(t)) {
            const int base = static_cast<int>(unsharedVertices_.size());
            unsharedVertices_.insert(unsharedVertices_.end(), {separator, separator, separator});
            unsharedIndices_.insert(unsharedIndices_.end(), {base, base + 1, base + 2});
        }
        pairedWithPrevious = t > 0 && !pairedWithPrevious && isBox(t);
        const int base = static_cast<int>(unsharedVertices_.size());
        for (int j = 0; j < 3; ++j) {
            unsharedVertices_.push_back(vertex(t, j));
            unsharedIndices_.push_back(base + j);
        }
    }
    vertices_.swap(unsharedVertices_);
    indices_.swap(unsharedIndices_);
}

int Tessellator::pushVertex(glm::vec2 p, SDL_Color color) {
    vertices_.push_back(SDL_Vertex{{p.x, p.y}, color, {0.0f, 0.0f}});
    return static_cast<int>(vertices_.size()) - 1;
}

void Tessellator::emitConvex(std::span<const glm::vec2> pts, SDL_Color color) {
    if (snap_) {
        snapped_.clear();
        for (const glm::vec2 p : pts) snapped_.push_back(glm::floor(p + glm::vec2(0.5f)));
        // Rounding can dent a convex outline by a pixel; its hull is convex again and no further
        // from the true shape than the rounding itself.
        geometry::convexHull(snapped_, hull_);
        pts = hull_;
    }
    const int n = static_cast<int>(pts.size());
    if (n < 3) return;
    const int base = static_cast<int>(vertices_.size());
    int top = 0;
    for (int i = 1; i < n; ++i) {
        if (pts[static_cast<std::size_t>(i)].y < pts[static_cast<std::size_t>(top)].y) top = i;
    }
    for (const glm::vec2 p : pts) pushVertex(p, color);
    auto next = [n](int i) { return (i + 1) % n; };
    auto prev = [n](int i) { return (i + n - 1) % n; };
    // Walk both chains down from the top, always advancing the one whose next vertex is higher, so
    // each triangle spans one thin horizontal band of the shape.
    int a = next(top), b = prev(top);
    indices_.insert(indices_.end(), {base + top, base + a, base + b});
    while (next(a) != b) {
        const int na = next(a), pb = prev(b);
        if (pts[static_cast<std::size_t>(na)].y <= pts[static_cast<std::size_t>(pb)].y) {
            indices_.insert(indices_.end(), {base + a, base + na, base + b});
            a = na;
        } else {
            indices_.insert(indices_.end(), {base + a, base + pb, base + b});
            b = pb;
        }
    }
}

void Tessellator::emitConcave(std::span<const glm::vec2> pts, SDL_Color color) {
    if (snap_) {
        // Triangulating the rounded outline, not rounding the triangles, keeps thin ears from
        // turning over.
        hull_.clear();
        for (const glm::vec2 p : pts) hull_.push_back(glm::floor(p + glm::vec2(0.5f)));
        geometry::removeDuplicates(hull_, snapped_);
        pts = snapped_;
    }
    earIndices_.clear();
    geometry::triangulate(pts, earIndices_);
    const int base = static_cast<int>(vertices_.size());
    for (const glm::vec2 p : pts) pushVertex(p, color);
    for (const int i : earIndices_) indices_.push_back(base + i);
}

void Tessellator::fill(std::span<const glm::vec2> contour, SDL_Color color) {
    if (color.a == 0) return;
    geometry::removeDuplicates(contour, clean_);
    if (clean_.size() < 3) return;
    if (geometry::isConvex(clean_)) {
        emitConvex(clean_, color);
    } else {
        emitConcave(clean_, color);
    }
}

void Tessellator::fillAndOutline(std::span<const glm::vec2> contour, SDL_Color fillColor, SDL_Color outline,
                                 float outlineWidth) {
    if (outline.a == 0 || !(outlineWidth > 0.0f)) {
        fill(contour, fillColor);
        return;
    }
    geometry::removeDuplicates(contour, clean_);
    const std::size_t n = clean_.size();
    if (n < 3) return;
    const float area = geometry::doubleSignedArea(clean_);
    if (area == 0.0f) return;
    const float inward = area > 0.0f ? 1.0f : -1.0f;

    inner_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = clean_[i];
        const glm::vec2 n0 = leftNormal(clean_[(i + n - 1) % n], p) * inward;
        const glm::vec2 n1 = leftNormal(p, clean_[(i + 1) % n]) * inward;
        inner_[i] = p + miter(n0, n1, outlineWidth);
    }

    const bool convex = geometry::isConvex(clean_);
    if (convex) {
        // An outline at least as wide as the shape leaves an inner outline that has turned inside
        // out; the whole shape is then outline.
        const float innerArea = geometry::doubleSignedArea(inner_);
        if (innerArea * inward <= 0.0f || !geometry::isConvex(inner_)) {
            emitConvex(clean_, outline);
            return;
        }
        if (fillColor.a == 255 && outline.a == 255) {
            emitConvex(clean_, outline);
            emitConvex(inner_, fillColor);
            return;
        }
        if (fillColor.a != 0) emitConvex(inner_, fillColor);
    } else if (fillColor.a != 0) {
        // Mitred insets of concave outlines can cross themselves, so fill the whole outline and lay
        // the band over it.
        emitConcave(clean_, fillColor);
    }

    emitBand(clean_, inner_, outline);
}

void Tessellator::fillAndOutlineConvex(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner,
                                       SDL_Color fillColor, SDL_Color outline) {
    if (outer.size() < 3) return;
    if (inner.size() != outer.size()) {
        fill(outer, outline);
        return;
    }
    // Where a straight side has shrunk to nothing (a rounded box whose radius is its half size)
    // the arcs leave a pair of points only float noise apart. Rounding could send them to
    // different pixels and fold the band, so merge them first, on both edges at once.
    clean_.clear();
    inner_.clear();
    auto same = [](glm::vec2 a, glm::vec2 b) { return glm::dot(a - b, a - b) < 1e-6f; };
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (!clean_.empty() && same(outer[i], clean_.back()) && same(inner[i], inner_.back())) continue;
        clean_.push_back(outer[i]);
        inner_.push_back(inner[i]);
    }
    while (clean_.size() > 1 && same(clean_.front(), clean_.back()) && same(inner_.front(), inner_.back())) {
        clean_.pop_back();
        inner_.pop_back();
    }
    if (clean_.size() < 3) return;
    geometry::removeDuplicates(inner_, innerFill_);
    if (fillColor.a == 255 && outline.a == 255 && innerFill_.size() >= 3) {
        // Opaque paint may overdraw: two fills cost about two thirds of the triangles of a band
        // plus a fill.
        emitConvex(clean_, outline);
        emitConvex(innerFill_, fillColor);
        return;
    }
    if (fillColor.a != 0 && innerFill_.size() >= 3) emitConvex(innerFill_, fillColor);
    emitBand(clean_, inner_, outline);
}

void Tessellator::emitBand(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner,
                           SDL_Color color) {
    const int n = static_cast<int>(outer.size());
    const int base = static_cast<int>(vertices_.size());
    auto snapped = [this](glm::vec2 p) { return snap_ ? glm::floor(p + glm::vec2(0.5f)) : p; };
    for (int i = 0; i < n; ++i) {
        pushVertex(snapped(outer[static_cast<std::size_t>(i)]), color);
        pushVertex(snapped(inner[static_cast<std::size_t>(i)]), color);
    }
    const float winding = geometry::doubleSignedArea(outer) >= 0.0f ? 1.0f : -1.0f;
    auto at = [this](int v) {
        const SDL_FPoint p = vertices_[static_cast<std::size_t>(v)].position;
        return glm::vec2(p.x, p.y);
    };
    auto turns = [&](int a, int b, int c) { return cross(at(b) - at(a), at(c) - at(a)) * winding; };
    for (int i = 0; i < n; ++i) {
        const int o0 = base + 2 * i, i0 = o0 + 1;
        const int o1 = base + 2 * ((i + 1) % n), i1 = o1 + 1;
        // Snapping can make a thin band quad concave; splitting it along the other diagonal then
        // keeps both halves the right way round instead of one folding over its neighbour.
        if (turns(o0, o1, i1) < 0.0f || turns(o0, i1, i0) < 0.0f) {
            indices_.insert(indices_.end(), {o0, o1, i0, o1, i1, i0});
        } else {
            indices_.insert(indices_.end(), {o0, o1, i1, o0, i1, i0});
        }
    }
}

void Tessellator::triangles(std::span<const glm::vec2> corners, SDL_Color color) {
    if (color.a == 0) return;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const int base = static_cast<int>(vertices_.size());
        for (std::size_t k = 0; k < 3; ++k) pushVertex(corners[i + k], color);
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    }
}

void Tessellator::stroke(std::span<const glm::vec2> path, float width, SDL_Color color, bool closed) {
    if (color.a == 0 || !(width > 0.0f)) return;
    geometry::removeDuplicates(path, clean_);
    const int n = static_cast<int>(clean_.size());
    if (n < 2) return;
    closed = closed && n >= 3;
    const float half = 0.5f * width;
    const int base = static_cast<int>(vertices_.size());
    auto at = [this](int i) { return clean_[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i < n - 1;
        const glm::vec2 n0 = hasPrev ? leftNormal(at((i + n - 1) % n), at(i)) : glm::vec2(0.0f);
        const glm::vec2 n1 = hasNext ? leftNormal(at(i), at((i + 1) % n)) : glm::vec2(0.0f);
        glm::vec2 offset;
        if (hasPrev && hasNext) {
            offset = miter(n0, n1, half);
        } else {
            offset = (hasPrev ? n0 : n1) * half;
        }
        pushVertex(at(i) + offset, color);
        pushVertex(at(i) - offset, color);
    }
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const int l0 = base + 2 * i, r0 = l0 + 1;
        const int l1 = base + 2 * ((i + 1) % n), r1 = l1 + 1;
        indices_.insert(indices_.end(), {l0, l1, r1, l0, r1, r0});
    }
}

} // namespace tr
