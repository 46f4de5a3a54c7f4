/*
 * Keeps a Box2D distance joint at a length that is either set or measured. The base class runs
 * measure() before the first create(), so a negative distance_ can fall back on measured_. The
 * setters store their value first and then call applyLength(), which does nothing until a joint
 * exists.
 */
#include "platform/physics/DistanceJoint.h"

#include <box2d/b2_distance_joint.h>

#include "platform/physics/PhysicsMath.h"

namespace tr {

namespace {
b2DistanceJoint* distanceJoint(b2Joint* j) { return static_cast<b2DistanceJoint*>(j); }
} // namespace

void DistanceJoint::describe(TypeBuilder<DistanceJoint>& t) {
    describeCommon(t);
    t.field("distance", &DistanceJoint::distance_);
    t.field("maxDistanceOnly", &DistanceJoint::maxDistanceOnly_);
}

void DistanceJoint::measure(const Frame& f) { measured_ = anchorDistance(f); }

b2Joint* DistanceJoint::create(b2World& world, const Frame& f) {
    b2DistanceJointDef d = distanceDef(f, distance_, measured_);
    d.minLength = maxDistanceOnly_ ? 0.f : d.length;
    d.maxLength = d.length;
    d.stiffness = 0.f;
    d.damping = 0.f;
    return world.CreateJoint(&d);
}

void DistanceJoint::applyLength() {
    if (!joint_) return;
    float length = distance_ >= 0.f ? distance_ : measured_;
    auto* j = distanceJoint(joint_);
    j->SetLength(length);
    // Box2D keeps max >= min: raise the maximum first when growing.
    j->SetMaxLength(length);
    j->SetMinLength(maxDistanceOnly_ ? 0.f : length);
    // Shrinking needs this second call: taking a rod from 5 to 2, the first is held at the old
    // minimum of 5, then the minimum drops to 2, and now the maximum can follow.
    j->SetMaxLength(length);
}

void DistanceJoint::setDistance(float metres) {
    if (!phys::finite(metres)) return;
    distance_ = metres;
    applyLength();
}

void DistanceJoint::setMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    applyLength();
}

float DistanceJoint::currentLength() const {
    return joint_ ? distanceJoint(joint_)->GetCurrentLength() : 0.f;
}

} // namespace tr
