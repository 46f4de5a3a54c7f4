#pragma once
// A rectangle: the most common collider (body parts, crates, platforms).
#include "platform/physics/Collider.h"

namespace tr {

class BoxCollider : public Collider {
    TR_COMPONENT_TYPE(BoxCollider)
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    /// Width and height in the entity's local units (m before its scale), both above 0.
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size);
    /// Centre relative to the entity, in its local units.
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 offset);
    /// Rotation relative to the entity, degrees counter-clockwise.
    float angle() const { return angle_; }
    void setAngle(float degrees);

protected:
    std::string makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const override;

private:
    glm::vec2 size_{1.f, 1.f};
    glm::vec2 offset_{0.f};
    float angle_ = 0.f;
};

} // namespace tr
