/*
 * Builds a damped spring from a Box2D distance joint and keeps it tunable while it exists. Scene
 * data or the setters fill the stored settings, measure() records the anchors' distance, and
 * create() turns both into a joint definition. The setters store a value first and then push it to
 * the joint if there is one, so a setting made earlier still counts when create() runs.
 */
#include "platform/physics/SpringJoint.h"

#include <box2d/b2_distance_joint.h>
#include <cfloat>

#include "platform/physics/PhysicsMath.h"

namespace tr {

namespace {
// Box2D has no spring joint of its own: a spring is a distance joint with stiffness.
b2DistanceJoint* springOf(b2Joint* j) { return static_cast<b2DistanceJoint*>(j); }
} // namespace

void SpringJoint::describe(TypeBuilder<SpringJoint>& t) {
    describeCommon(t);
    t.field("distance", &SpringJoint::distance_);
    t.fieldWith("frequency", "a number of hertz above 0",
                [](SpringJoint& s, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, s.frequency_, 0.f, true, e);
                });
    t.fieldWith("dampingRatio", "a number >= 0",
                [](SpringJoint& s, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, s.dampingRatio_, 0.f, false, e);
                });
}

void SpringJoint::measure(const Frame& f) { measured_ = anchorDistance(f); }

b2Joint* SpringJoint::create(b2World& world, const Frame& f) {
    b2DistanceJointDef d = distanceDef(f, distance_, measured_);
    // Free between 0 and "very long": only the spring acts (equal limits would make a rigid rod).
    d.minLength = 0.f;
    d.maxLength = FLT_MAX;
    // Box2D wants stiffness and damping, which depend on the bodies' masses: with an effective
    // mass of 1 kg, 2 Hz and ratio 0.3 give about 158 N/m and 7.5 N·s/m.
    b2LinearStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, f.a, f.b);
    return world.CreateJoint(&d);
}

// Frequency feeds both coefficients, so a change to either setting recomputes the pair from the
// bodies' present masses.
void SpringJoint::applyStiffness() {
    if (!joint_) return;
    float stiffness, damping;
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint_->GetBodyA(), joint_->GetBodyB());
    springOf(joint_)->SetStiffness(stiffness);
    springOf(joint_)->SetDamping(damping);
}

void SpringJoint::setDistance(float metres) {
    if (!phys::finite(metres)) return;
    distance_ = metres;
    // A negative setting falls back to the length measure() recorded, not to the anchors' distance
    // now.
    if (joint_) springOf(joint_)->SetLength(metres >= 0.f ? metres : measured_);
}

void SpringJoint::setFrequency(float hertz) {
    if (!phys::finite(hertz) || !(hertz > 0.f)) return;
    frequency_ = hertz;
    applyStiffness();
}

void SpringJoint::setDampingRatio(float ratio) {
    if (!phys::finite(ratio) || ratio < 0.f) return;
    dampingRatio_ = ratio;
    applyStiffness();
}

float SpringJoint::currentLength() const { return joint_ ? springOf(joint_)->GetCurrentLength() : 0.f; }

} // namespace tr
