#pragma once
// A circle: wheels, heads, blood drops.
#include "platform/physics/Collider.h"

namespace tr {

class CircleCollider : public Collider {
    TR_COMPONENT_TYPE(CircleCollider)
public:
    static void describe(TypeBuilder<CircleCollider>& t);

    /// Radius in the entity's local units (above 0). Under an uneven scale the larger axis counts.
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Centre relative to the entity, in its local units.
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 offset);

protected:
    std::string makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const override;

private:
    float radius_ = 0.5f;
    glm::vec2 offset_{0.f};
};

} // namespace tr
