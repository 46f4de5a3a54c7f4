/*
 * Turns a radius and an offset into a Box2D circle in the carrying body's frame; a changed setting
 * reaches a live collider through shapeChanged(), which calls makeShapes().
 */
#include "platform/physics/CircleCollider.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace tr {

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
    describeCommon(t);
    t.fieldWith("radius", "a number above 0",
                [](CircleCollider& c, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, c.radius_, 0.f, true, e);
                });
    t.field("offset", &CircleCollider::offset_);
}

std::string CircleCollider::makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const {
    if (!phys::finite(radius_) || !(radius_ > 0.f)) return "a circle needs a radius above 0";
    if (!phys::finite(offset_)) return "its offset is not a finite number";
    // A Box2D circle cannot become an ellipse, so one factor has to serve both axes: radius 0.5
    // under scale (2, 3) gives 1.5.
    const float scale = std::max(glm::length(toHost.m[0]), glm::length(toHost.m[1]));
    const float r = radius_ * scale;
    // A valid radius can still end as zero under a zero scale, or overflow to infinity under a
    // huge one.
    if (!phys::finite(r) || !(r > 0.f)) return "its entity's scale leaves the circle no size";
    out.kind = ColliderShapes::Kind::Circle;
    out.circle.m_p = phys::toB2(toHost.apply(offset_));
    out.circle.m_radius = r;
    return {};
}

void CircleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CircleCollider::setOffset(glm::vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

} // namespace tr
