#pragma once
// A spring between two points (b2DistanceJoint with stiffness): it pulls back to its rest length
// and lets itself be stretched and squeezed.
#include "platform/physics/Joint.h"

namespace tr {

class SpringJoint : public Joint {
    TR_COMPONENT_TYPE(SpringJoint)
public:
    static void describe(TypeBuilder<SpringJoint>& t);
    /// Springs hang from the connected body's origin unless a connected anchor is set.
    SpringJoint() { autoConnectedAnchor_ = false; }

    /// Rest length in metres; negative: the distance between the anchors when first made.
    float distance() const { return distance_; }
    void setDistance(float metres);
    /// How fast it swings back, in hertz (above 0).
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    /// 0: it keeps bouncing, 1: it settles without overshoot.
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);
    /// Distance between the anchors now (m).
    float currentLength() const;

protected:
    b2Joint* create(b2World& world, const Frame& f) override;
    void measure(const Frame& f) override;

private:
    void applyStiffness();
    float distance_ = -1.f;
    float frequency_ = 2.f;
    float dampingRatio_ = 0.3f;
    float measured_ = 1.f;
};

} // namespace tr
