/*
 * Joins a wheel to a vehicle with a Box2D wheel joint: a sprung slide along one axis plus an
 * optional motor. Settings are kept in hertz and degrees and converted to Box2D's stiffness and
 * radians on the way in, and speeds are converted back on the way out. Most setters update the
 * existing joint in place, while a new axis needs the joint made again.
 */
#include "platform/physics/WheelJoint.h"

#include <box2d/b2_wheel_joint.h>

#include "platform/physics/PhysicsMath.h"

namespace tr {

using phys::kDegToRad;
using phys::kRadToDeg;

namespace {
// The cast is unchecked, so it may only be given a joint that create() made, and not null.
b2WheelJoint* wheel(b2Joint* j) { return static_cast<b2WheelJoint*>(j); }
} // namespace

void WheelJoint::describe(TypeBuilder<WheelJoint>& t) {
    describeCommon(t);
    t.field("axis", &WheelJoint::axis_);
    t.fieldWith("frequency", "a number of hertz above 0",
                [](WheelJoint& w, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, w.frequency_, 0.f, true, e);
                });
    t.fieldWith("dampingRatio", "a number >= 0",
                [](WheelJoint& w, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, w.dampingRatio_, 0.f, false, e);
                });
    t.field("useMotor", &WheelJoint::useMotor_);
    t.field("motorSpeed", &WheelJoint::motorSpeed_);
    t.fieldWith("maxMotorTorque", "a number >= 0",
                [](WheelJoint& w, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, w.maxMotorTorque_, 0.f, false, e);
                });
}

b2Joint* WheelJoint::create(b2World& world, const Frame& f) {
    b2WheelJointDef d;
    d.bodyA = f.a;
    d.bodyB = f.b;
    d.localAnchorA = f.localA;
    d.localAnchorB = f.localB;
    d.localAxisA = axisIn(axis_, f.a);
    d.collideConnected = enableCollision_;
    d.enableMotor = useMotor_;
    // Box2D works in radians: 360 degrees per second becomes about 6.28.
    d.motorSpeed = motorSpeed_ * kDegToRad;
    // The motor can use no more than this, so with the default of 0 switching useMotor on does not
    // drive the wheel.
    d.maxMotorTorque = maxMotorTorque_;
    b2LinearStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, f.a, f.b);
    return world.CreateJoint(&d);
}

void WheelJoint::setAxis(glm::vec2 localAxis) {
    if (!phys::finite(localAxis)) return;
    axis_ = localAxis;
    // Box2D fixes the local axis when the joint is created and has no setter for it.
    remake();
}

void WheelJoint::setSuspension(float hertz, float ratio) {
    // Both values are checked before either is stored, so one bad number leaves the whole
    // suspension as it was. The negated comparison turns away zero as well as negative hertz.
    if (!phys::finite(hertz) || !(hertz > 0.f) || !phys::finite(ratio) || ratio < 0.f) return;
    frequency_ = hertz;
    dampingRatio_ = ratio;
    // Without a joint the stored pair is enough, because create() derives the coefficients from
    // it.
    if (!joint_) return;
    float stiffness, damping;
    b2LinearStiffness(stiffness, damping, hertz, ratio, joint_->GetBodyA(), joint_->GetBodyB());
    wheel(joint_)->SetStiffness(stiffness);
    wheel(joint_)->SetDamping(damping);
}

void WheelJoint::setUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) wheel(joint_)->EnableMotor(on);
}

void WheelJoint::setMotorSpeed(float degreesPerSecond) {
    if (!phys::finite(degreesPerSecond)) return;
    motorSpeed_ = degreesPerSecond;
    if (joint_) wheel(joint_)->SetMotorSpeed(degreesPerSecond * kDegToRad);
}

void WheelJoint::setMaxMotorTorque(float t) {
    if (!phys::finite(t) || t < 0.f) return;
    maxMotorTorque_ = t;
    if (joint_) wheel(joint_)->SetMaxMotorTorque(t);
}

float WheelJoint::jointSpeed() const {
    return joint_ ? wheel(joint_)->GetJointAngularSpeed() * kRadToDeg : 0.f;
}
float WheelJoint::jointTranslation() const { return joint_ ? wheel(joint_)->GetJointTranslation() : 0.f; }

} // namespace tr
