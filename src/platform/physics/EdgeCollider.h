#pragma once
// A chain of line segments: terrain, ramps, the walls of a pit. Smooth where segments meet, so a
// wheel rolls over the joins.
//
// Which side is solid: an open chain is solid on the right of its direction of travel, so terrain
// written left to right is walked on from above. A loop is solid inside, whichever way it winds.
// A two-sided edge is solid from both sides (two chains facing away from each other).
#include <vector>

#include "platform/physics/Collider.h"

namespace tr {

class EdgeCollider : public Collider {
    TR_COMPONENT_TYPE(EdgeCollider)
public:
    static void describe(TypeBuilder<EdgeCollider>& t);

    /// Points in the entity's local units: at least 2 (3 for a loop), no point repeating the one
    /// before it (closer than 5 mm), nor the last one the first of a loop.
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);
    /// True: the last point joins the first, and the inside is solid.
    bool loop() const { return loop_; }
    void setLoop(bool on);
    /// True: things are stopped from both sides, not only from the free side.
    bool twoSided() const { return twoSided_; }
    void setTwoSided(bool on);

protected:
    std::string makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const override;

private:
    std::vector<glm::vec2> points_{{-1.f, 0.f}, {1.f, 0.f}};
    bool loop_ = false;
    bool twoSided_ = false;
    bool pointsRead_ = false; ///< while loading: the file gave points (not the defaults)
};

} // namespace tr
