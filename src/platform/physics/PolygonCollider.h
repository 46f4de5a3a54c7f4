#pragma once
// A convex outline of 3 to 8 points (a blade, a wedge, a bicycle frame part). Concave outlines are
// made of several of these.
#include <vector>

#include "platform/physics/Collider.h"

namespace tr {

class PolygonCollider : public Collider {
    TR_COMPONENT_TYPE(PolygonCollider)
public:
    static void describe(TypeBuilder<PolygonCollider>& t);

    /// Corner points in the entity's local units, in either winding: 3 to 8 of them, convex, no
    /// two closer than 5 mm, with an area. A bad outline is logged and collides with nothing.
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);

protected:
    std::string makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.f, 0.5f}};
};

} // namespace tr
