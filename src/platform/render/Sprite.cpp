/*
 * Checks a shape's fields as they load, measures its local box and paints it through a canvas.
 * Drawing reduces the world matrix and the view to one 2D map into pixels, then takes one of three
 * paths. Polygons and lines are mapped point by point, evenly scaled shapes go to the canvas' own
 * primitives, and unevenly stretched ones are tessellated in metres, mapped and drawn as polygons.
 * The point buffers are shared by the sprites drawn on a thread, so their contents last only until
 * the next draw that fills them.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/render/Canvas.h"
#include "platform/render/View2D.h"

namespace tr {

namespace {

std::size_t minPoints(SpriteShape s) {
    if (s == SpriteShape::Polygon) return 3;
    if (s == SpriteShape::Line) return 2;
    return 0;
}

std::string pointsProblem(SpriteShape s, std::size_t n) {
    std::size_t need = minPoints(s);
    if (n >= need) return {};
    return std::string(s == SpriteShape::Polygon ? "a polygon" : "a line") + " needs at least " +
           std::to_string(need) + " points";
}

/// The entity's world frame followed by the view, as a 2D affine map from local metres to pixels.
struct ScreenMap {
    // c0 and c1 are where one metre along local x and y leads, in pixels; t is where the local
    // origin lands.
    glm::vec2 c0, c1, t;
    glm::vec2 apply(glm::vec2 p) const { return c0 * p.x + c1 * p.y + t; }
    float maxScale() const { return std::max(glm::length(c0), glm::length(c1)); }
    // The geometric mean of the two scales when the axes stay perpendicular: 200 and 50 pixels per
    // metre give 100. It provides one factor for stroke and outline widths where the axes
    // disagree.
    float areaScale() const { return std::sqrt(std::abs(c0.x * c1.y - c0.y * c1.x)); }
    /// Uniform scale and rotation only (mirroring allowed): the canvas' own shapes fit.
    bool similar() const {
        const float a = glm::length(c0), b = glm::length(c1);
        if (!(a > 0.f && b > 0.f)) return false;
        // The tolerance is relative: 100 and 100.05 pixels per metre count as equal, 100 and 101
        // do not.
        return std::abs(a - b) <= 1e-3f * std::max(a, b) && std::abs(glm::dot(c0, c1)) <= 1e-3f * a * b;
    }
};

ScreenMap screenMap(const View2D& view, const glm::mat4& world) {
    const float ppm = view.pixelsPerMetre();
    ScreenMap m;
    // Screen y grows downwards, so the y parts change sign: at 100 pixels per metre an unscaled,
    // unrotated entity gets c0 (100, 0) and c1 (0, -100).
    m.c0 = {world[0][0] * ppm, -world[0][1] * ppm};
    m.c1 = {world[1][0] * ppm, -world[1][1] * ppm};
    m.t = view.worldToScreen({world[3][0], world[3][1]});
    return m;
}

// Scratch reused across sprites: a frame draws hundreds of them.
thread_local std::vector<glm::vec2> t_local;
thread_local std::vector<glm::vec2> t_screen;

void transformAll(const ScreenMap& m, const std::vector<glm::vec2>& in, std::vector<glm::vec2>& out) {
    out.clear();
    out.reserve(in.size());
    for (glm::vec2 p : in) out.push_back(m.apply(p));
}

} // namespace

void Sprite::describe(TypeBuilder<Sprite>& t) {
    t.fieldWith("shape", Codec<SpriteShape>::label(),
                [](Sprite& s, const FieldValue& j, const LoadContext& ctx, std::string& err) {
                    SpriteShape shape;
                    if (!Codec<SpriteShape>::read(j, shape, ctx, err)) return false;
                    // Scene files list keys in alphabetical order, so `points` is already read.
                    err = pointsProblem(shape, s.points.size());
                    if (!err.empty()) return false;
                    s.shape = shape;
                    return true;
                });
    t.fieldWith("points", Codec<std::vector<glm::vec2>>::label(),
                [](Sprite& s, const FieldValue& j, const LoadContext& ctx, std::string& err) {
                    std::vector<glm::vec2> pts;
                    if (!Codec<std::vector<glm::vec2>>::read(j, pts, ctx, err)) return false;
                    // A fresh sprite is still a rect here, so any count passes and the shape field
                    // makes the real check. On a sprite that is already a polygon, two points are
                    // refused and the old ones stay.
                    err = pointsProblem(s.shape, pts.size());
                    if (!err.empty()) return false;
                    s.points = std::move(pts);
                    return true;
                });
    auto nonNegative = [](float Sprite::*member, const char* what) {
        return [member, what](Sprite& s, const FieldValue& j, const LoadContext& ctx, std::string& err) {
            // The value is parsed into a local, so a failed read or a negative number leaves the
            // member as it was.
            float v = 0;
            if (!Codec<float>::read(j, v, ctx, err)) return false;
            if (v < 0) {
                err = std::string(what) + " cannot be negative";
                return false;
            }
            s.*member = v;
            return true;
        };
    };
    t.fieldWith("radius", "a length in metres, 0 or more", nonNegative(&Sprite::radius, "a radius"));
    t.fieldWith("corner", "a length in metres, 0 or more", nonNegative(&Sprite::corner, "a corner radius"));
    t.fieldWith("outlineWidth", "a length in metres, 0 or more",
                nonNegative(&Sprite::outlineWidth, "a width"));
    t.fieldWith("lineWidth", "a length in metres, 0 or more", nonNegative(&Sprite::lineWidth, "a width"));
    t.field("size", &Sprite::size)
        .field("offset", &Sprite::offset)
        .field("color", &Sprite::color)
        .field("outlineColor", &Sprite::outlineColor)
        .field("sortingOrder", &Sprite::sortingOrder);
}

void Sprite::localBounds(glm::vec2& min, glm::vec2& max) const {
    glm::vec2 half{0.f};
    switch (shape) {
    case SpriteShape::Rect:
    case SpriteShape::RoundedRect:
    case SpriteShape::Capsule:
        half = glm::abs(size) * 0.5f;
        break;
    case SpriteShape::Circle:
        half = glm::vec2(radius);
        break;
    case SpriteShape::Polygon:
    case SpriteShape::Line:
        if (points.empty()) {
            min = max = offset;
            return;
        }
        // The points count as final local positions: `offset` is not added to them, here or in
        // draw().
        min = max = points[0];
        for (glm::vec2 p : points) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        if (shape == SpriteShape::Line) {
            // Each side grows by the full width, twice the reach of a straight stroke: 0.05 is
            // added for a reach of 0.025, which leaves some room at bends.
            min -= glm::vec2(lineWidth);
            max += glm::vec2(lineWidth);
        }
        return;
    }
    min = offset - half;
    max = offset + half;
}

void Sprite::draw(Canvas& canvas, const View2D& view, const glm::mat4& world) const {
    const ScreenMap m = screenMap(view, world);
    ShapeStyle style{color, outlineColor, 0.f};
    if (shape == SpriteShape::Polygon || shape == SpriteShape::Line) {
        // Code can set `points` and `shape` directly, without the checks made on loading.
        if (points.size() < minPoints(shape)) return;
        transformAll(m, points, t_screen);
        if (shape == SpriteShape::Line) return canvas.polyline(t_screen, lineWidth * m.areaScale(), color);
        style.outlineWidth = outlineWidth * m.areaScale();
        return canvas.polygon(t_screen, style);
    }

    const glm::vec2 half = glm::abs(size) * 0.5f;
    // A capsule lies along the longer side of its box, with round ends the width of the shorter.
    const bool alongX = half.x >= half.y;
    // A 2 by 0.5 box gives a radius of 0.25 and end centres 0.75 either side of the middle. A
    // square box gives a zero axis, so the capsule becomes a circle.
    const float capR = std::min(half.x, half.y);
    const glm::vec2 capAxis = alongX ? glm::vec2(half.x - capR, 0.f) : glm::vec2(0.f, half.y - capR);

    if (m.similar()) {
        const float k = glm::length(m.c0);
        // The x axis alone gives scale and angle. Mirroring can be ignored because these shapes
        // look the same when flipped about their own axes.
        const float angle = std::atan2(m.c0.y, m.c0.x);
        const glm::vec2 centre = m.apply(offset);
        style.outlineWidth = outlineWidth * k;
        switch (shape) {
        case SpriteShape::Rect:
            return canvas.rect(centre, half * k, angle, style);
        case SpriteShape::RoundedRect:
            return canvas.roundedRect(centre, half * k, corner * k, angle, style);
        case SpriteShape::Circle:
            return canvas.circle(centre, radius * k, style);
        case SpriteShape::Capsule:
            return canvas.capsule(m.apply(offset - capAxis), m.apply(offset + capAxis), capR * k, style);
        default:
            return;
        }
    }

    // Stretched unevenly: build the outline in local metres and map every point.
    const float k = m.maxScale();
    constexpr float kPi = std::numbers::pi_v<float>;
    t_local.clear();
    switch (shape) {
    case SpriteShape::Rect:
        Tessellator::rect(offset, half, 0.f, t_local);
        break;
    case SpriteShape::RoundedRect: {
        // The radius is limited before the segment count is worked out from it: a 1 by 0.4 box
        // with corner 0.3 uses 0.2.
        const float r = std::clamp(corner, 0.f, std::min(half.x, half.y));
        Tessellator::roundedRect(offset, half, r, 0.f, t_local, Tessellator::segmentsFor(r * k, 0.5f * kPi));
        break;
    }
    case SpriteShape::Circle:
        // Segments are counted for the most stretched axis so that the curve stays smooth there:
        // radius 0.5 at 200 by 100 pixels per metre is treated as 100 pixels, which gives 45
        // segments.
        Tessellator::circle(offset, radius, t_local, Tessellator::segmentsFor(radius * k, 2.f * kPi));
        break;
    case SpriteShape::Capsule:
        Tessellator::capsule(offset - capAxis, offset + capAxis, capR, t_local,
                             Tessellator::segmentsFor(capR * k, kPi));
        break;
    default:
        return;
    }
    transformAll(m, t_local, t_screen);
    style.outlineWidth = outlineWidth * m.areaScale();
    canvas.polygon(t_screen, style);
}

} // namespace tr
