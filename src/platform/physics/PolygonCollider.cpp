/*
 * Reads a convex outline from scene data and turns it into a Box2D polygon in the host's frame.
 * The points are kept as given, in local units, and makeShapes() transforms and checks them
 * afresh. That second check matters because a transform can shrink or flatten an outline that
 * passed on load, and because setPoints() stores its points unchecked.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/physics/ShapeRules.h"

namespace tr {

void PolygonCollider::describe(TypeBuilder<PolygonCollider>& t) {
    t.fieldWith("points", "a list of 3 to 8 [x, y] points",
                [](PolygonCollider& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                    std::vector<glm::vec2> pts;
                    if (!Codec<std::vector<glm::vec2>>::read(j, pts, ctx, e)) return false;
                    // checkPolygon() may reverse the list it is given, so it gets a copy and
                    // points_ keeps the order of the file.
                    std::vector<glm::vec2> check = pts;
                    if (std::string problem = shapes::checkPolygon(check); !problem.empty()) {
                        e = problem;
                        return false;
                    }
                    c.points_ = std::move(pts);
                    return true;
                });
    describeCommon(t);
}

std::string PolygonCollider::makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const {
    std::vector<glm::vec2> pts;
    pts.reserve(points_.size());
    for (glm::vec2 p : points_) pts.push_back(toHost.apply(p));
    if (std::string problem = shapes::checkPolygon(pts); !problem.empty()) return problem;
    // The fixed array cannot overflow: checkPolygon() has already refused more than
    // b2_maxPolygonVertices points.
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < pts.size(); ++i) v[i] = phys::toB2(pts[i]);
    out.kind = ColliderShapes::Kind::Polygon;
    out.polygon.Set(v, int(pts.size()));
    return {};
}

void PolygonCollider::setPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

} // namespace tr
