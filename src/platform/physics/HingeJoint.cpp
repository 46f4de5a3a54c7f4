/*
 * Turns hinge settings, kept in degrees, into a Box2D revolute joint that works in radians. Each
 * setter stores its value and also passes it to a live joint, so no change here needs the joint
 * made again; without one, the next create() picks the value up. Box2D's two bodies are swapped
 * against the base class's frame, which is why angles coming from or going to the base change
 * sign.
 */
#include "platform/physics/HingeJoint.h"

#include <box2d/b2_revolute_joint.h>

#include "platform/physics/PhysicsMath.h"

namespace tr {

using phys::kDegToRad;
using phys::kRadToDeg;

namespace {
b2RevoluteJoint* revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
} // namespace

void HingeJoint::describe(TypeBuilder<HingeJoint>& t) {
    describeCommon(t);
    t.field("useMotor", &HingeJoint::useMotor_);
    t.field("motorSpeed", &HingeJoint::motorSpeed_);
    t.fieldWith("maxMotorTorque", "a number >= 0",
                [](HingeJoint& h, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, h.maxMotorTorque_, 0.f, false, e);
                });
    t.field("useLimits", &HingeJoint::useLimits_);
    t.field("lowerAngle", &HingeJoint::lowerAngle_);
    // Keys come in alphabetical order: the lower angle is known here.
    t.fieldWith("upperAngle", "a number of degrees >= lowerAngle",
                [](HingeJoint& h, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, h.upperAngle_, h.lowerAngle_, false, e);
                });
}

b2Joint* HingeJoint::create(b2World& world, const Frame& f) {
    // The hinge measures its own body against the connected one, so in Box2D's terms its own
    // body is the second.
    b2RevoluteJointDef d;
    d.bodyA = f.b;
    d.bodyB = f.a;
    d.localAnchorA = f.localB;
    d.localAnchorB = f.localA;
    // The swap flips the sign: Box2D's angle is B minus A minus this reference. With a reference
    // of 0 and the connected body still, turning this body by 30 degrees reads +30, where the
    // base's difference is -30.
    d.referenceAngle = -f.referenceAngle;
    d.collideConnected = enableCollision_;
    // An inverted range, such as lower 10 with the default upper 0, leaves the limit off.
    d.enableLimit = useLimits_ && lowerAngle_ <= upperAngle_;
    d.lowerAngle = lowerAngle_ * kDegToRad;
    d.upperAngle = upperAngle_ * kDegToRad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * kDegToRad;
    d.maxMotorTorque = maxMotorTorque_;
    return world.CreateJoint(&d);
}

// Limits of 0 and 90 degrees give -45 degrees, in radians; without usable limits the turn is
// chosen around 0.
float HingeJoint::angleMiddle() const {
    // Negated: the base measures the connected body against this one.
    return useLimits_ && lowerAngle_ <= upperAngle_ ? -0.5f * (lowerAngle_ + upperAngle_) * kDegToRad : 0.f;
}

float HingeJoint::jointAngle() const { return joint_ ? revolute(joint_)->GetJointAngle() * kRadToDeg : 0.f; }
float HingeJoint::jointSpeed() const { return joint_ ? revolute(joint_)->GetJointSpeed() * kRadToDeg : 0.f; }

void HingeJoint::setUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) revolute(joint_)->EnableMotor(on);
}

void HingeJoint::setMotorSpeed(float degreesPerSecond) {
    if (!phys::finite(degreesPerSecond)) return;
    motorSpeed_ = degreesPerSecond;
    if (joint_) revolute(joint_)->SetMotorSpeed(degreesPerSecond * kDegToRad);
}

void HingeJoint::setMaxMotorTorque(float t) {
    if (!phys::finite(t) || t < 0.f) return;
    maxMotorTorque_ = t;
    if (joint_) revolute(joint_)->SetMaxMotorTorque(t);
}

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) revolute(joint_)->EnableLimit(on && lowerAngle_ <= upperAngle_);
}

// A live joint takes the new range but keeps its whole-turn reference; angleMiddle() is consulted
// again only when the joint is remade.
void HingeJoint::setLimits(float lower, float upper) {
    if (!phys::finite(lower) || !phys::finite(upper) || lower > upper) {
        warnOnce("ignored limits that are not lower <= upper");
        return;
    }
    lowerAngle_ = lower;
    upperAngle_ = upper;
    if (joint_) revolute(joint_)->SetLimits(lower * kDegToRad, upper * kDegToRad);
}

} // namespace tr
