#pragma once
// A rigid rod between two points (b2DistanceJoint without stiffness), or a rope that only stops
// them going further apart.
#include "platform/physics/Joint.h"

namespace tr {

class DistanceJoint : public Joint {
    TR_COMPONENT_TYPE(DistanceJoint)
public:
    static void describe(TypeBuilder<DistanceJoint>& t);
    /// Rods and ropes hold on to the connected body's origin unless a connected anchor is set.
    DistanceJoint() { autoConnectedAnchor_ = false; }

    /// Length in metres; negative: the distance between the anchors when first made.
    float distance() const { return distance_; }
    void setDistance(float metres);
    /// True: a rope (only the maximum holds); false: a rod (the length holds both ways).
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void setMaxDistanceOnly(bool on);
    /// Distance between the anchors now (m).
    float currentLength() const;

protected:
    b2Joint* create(b2World& world, const Frame& f) override;
    void measure(const Frame& f) override;

private:
    void applyLength();
    float distance_ = -1.f;
    bool maxDistanceOnly_ = false;
    float measured_ = 1.f;
};

} // namespace tr
