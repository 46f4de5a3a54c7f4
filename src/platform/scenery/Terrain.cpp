/*
 * Turns one list of surface points into an edge collider, a filled polygon and up to two grass
 * lines. Loading checks the points and the lengths before storing them; once attached to an
 * entity, the component builds those pieces from its fields and hands them over to the entity. The
 * pieces are built once, so the fields need their final values by then.
 */
#include "platform/scenery/Terrain.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Entity.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/ShapeRules.h"
#include "platform/render/Sprite.h"

namespace tr {

namespace {
// Reads into a local first, so a rejected value leaves the member as it was. The isfinite test is
// needed for NaN, which would slip past the comparisons with 0.
auto readNonNegative(float Terrain::*member, bool strict) {
    return [member, strict](Terrain& t, const FieldValue& j, const LoadContext& ctx, std::string& err) {
        float v = 0;
        if (!Codec<float>::read(j, v, ctx, err)) return false;
        if (!std::isfinite(v) || v < 0.f || (strict && v == 0.f)) {
            err = strict ? "expected a length above 0" : "expected a length of 0 or more";
            return false;
        }
        t.*member = v;
        return true;
    };
}
} // namespace

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.fieldWith("points", "a list of [x, y] points, left to right",
                [](Terrain& c, const FieldValue& j, const LoadContext& ctx, std::string& err) {
                    std::vector<glm::vec2> pts;
                    if (!Codec<std::vector<glm::vec2>>::read(j, pts, ctx, err)) return false;
                    // The stored points are replaced only by a list that passes, so an error keeps
                    // the earlier surface.
                    if (err = checkSurface(pts); !err.empty()) return false;
                    c.points = std::move(pts);
                    return true;
                });
    t.fieldWith("depth", "a length above 0", readNonNegative(&Terrain::depth, true));
    t.field("color", &Terrain::color).field("outlineColor", &Terrain::outlineColor);
    t.fieldWith("outlineWidth", "a length of 0 or more", readNonNegative(&Terrain::outlineWidth, false));
    t.field("grassColor", &Terrain::grassColor).field("grassEdgeColor", &Terrain::grassEdgeColor);
    t.fieldWith("grassWidth", "a length of 0 or more", readNonNegative(&Terrain::grassWidth, false));
    t.fieldWith("grassEdgeWidth", "a length of 0 or more", readNonNegative(&Terrain::grassEdgeWidth, false));
    t.fieldWith("friction", "a number of 0 or more", readNonNegative(&Terrain::friction, false));
    t.field("twoSided", &Terrain::twoSided).field("sortingOrder", &Terrain::sortingOrder);
}

std::string Terrain::checkSurface(const std::vector<glm::vec2>& pts) {
    if (std::string problem = shapes::checkChain(pts, false); !problem.empty()) return problem;
    // Equal x passes, which allows vertical steps. The message counts from 1: x values 0, 5, 3
    // fail at i = 2 and name point 3.
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (pts[i].x < pts[i - 1].x)
            return "the surface goes back to the left at point " + std::to_string(i + 1) +
                   " (a surface runs left to right; an overhang is a separate piece)";
    // As x never decreases here, last minus first is the full width; this turns down a surface
    // made only of vertical steps.
    if (pts.back().x - pts.front().x < shapes::minPointDistance()) return "the surface has no width";
    return {};
}

std::vector<glm::vec2> Terrain::fillOutline() const {
    std::vector<glm::vec2> out = points;
    if (points.empty()) return out;
    float lowest = points.front().y;
    for (glm::vec2 p : points) lowest = std::min(lowest, p.y);
    const float bottom = lowest - depth;
    // Right corner first, then left, so the contour carries on round from the last surface point.
    // A lowest y of 1 with depth 8 puts both corners at -7.
    out.push_back({points.back().x, bottom});
    out.push_back({points.front().x, bottom});
    return out;
}

std::vector<glm::vec2> Terrain::surfaceLowered(float drop) const {
    std::vector<glm::vec2> out = points;
    for (glm::vec2& p : out) p.y -= drop;
    return out;
}

void Terrain::onAttached() {
    // A set collider_ marks the pieces as built, so a second call adds no duplicates.
    if (collider_ || points.size() < 2 || !entity()) return;
    // The pieces are ordinary components of this entity, so the physics and the drawing need to
    // know nothing about terrain.
    auto edge = std::make_unique<EdgeCollider>();
    edge->setPoints(points);
    edge->setTwoSided(twoSided);
    edge->setFriction(friction);
    edge->setEnabled(enabled());
    collider_ = static_cast<EdgeCollider*>(entity()->addComponent(std::move(edge)));

    auto fill = std::make_unique<Sprite>();
    fill->shape = SpriteShape::Polygon;
    fill->points = fillOutline();
    fill->color = color;
    fill->outlineColor = outlineColor;
    fill->outlineWidth = outlineWidth;
    fill->sortingOrder = sortingOrder;
    entity()->addComponent(std::move(fill));

    // Each grass line hangs under the edge by half its width, so the riders' wheels sit on it.
    auto line = [&](Color c, float width, float drop) {
        if (width <= 0.f) return;
        auto s = std::make_unique<Sprite>();
        s->shape = SpriteShape::Line;
        s->points = surfaceLowered(drop);
        s->color = c;
        s->lineWidth = width;
        s->sortingOrder = sortingOrder + 1;
        entity()->addComponent(std::move(s));
    };
    // With the default widths and strokes centred on their paths, the grass drops 0.08 and spans
    // 0.06 above the surface to 0.22 below; the edge line drops 0.24 and spans 0.21 to 0.27 below,
    // overlapping the grass by 0.01.
    line(grassColor, grassWidth, grassWidth * 0.5f - 0.06f);
    line(grassEdgeColor, grassEdgeWidth, grassWidth - 0.04f);
}

} // namespace tr
