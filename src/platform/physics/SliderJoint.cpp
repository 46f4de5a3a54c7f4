/*
 * Holds the settings of a Box2D prismatic joint and keeps a live one in step with them. describe()
 * fills them from scene data and create() copies them all into the joint's definition. The setters
 * store the value first and then pass it on if a joint exists, so one set earlier takes effect
 * when the joint is made. Only the axis needs the joint made again.
 */
#include "platform/physics/SliderJoint.h"

#include <box2d/b2_prismatic_joint.h>

#include "platform/physics/PhysicsMath.h"

namespace tr {

namespace {
// The cast is unchecked: it relies on joint_ being the prismatic joint that create() made.
b2PrismaticJoint* prismatic(b2Joint* j) { return static_cast<b2PrismaticJoint*>(j); }
} // namespace

void SliderJoint::describe(TypeBuilder<SliderJoint>& t) {
    describeCommon(t);
    t.field("axis", &SliderJoint::axis_);
    t.field("useLimits", &SliderJoint::useLimits_);
    t.field("lowerTranslation", &SliderJoint::lowerTranslation_);
    // Keys come in alphabetical order: the lower limit is known here.
    t.fieldWith("upperTranslation", "a number of metres >= lowerTranslation",
                [](SliderJoint& s, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, s.upperTranslation_, s.lowerTranslation_, false, e);
                });
    t.field("useMotor", &SliderJoint::useMotor_);
    t.field("motorSpeed", &SliderJoint::motorSpeed_);
    t.fieldWith("maxMotorForce", "a number >= 0",
                [](SliderJoint& s, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, s.maxMotorForce_, 0.f, false, e);
                });
}

b2Joint* SliderJoint::create(b2World& world, const Frame& f) {
    // The slider measures its own body's travel against the connected one (or the world), so in
    // Box2D's terms its own body is the second and the axis lives in the connected body's frame.
    b2PrismaticJointDef d;
    d.bodyA = f.b;
    d.bodyB = f.a;
    d.localAnchorA = f.localB;
    d.localAnchorB = f.localA;
    d.localAxisA = axisIn(axis_, f.b);
    // Box2D measures the second body's angle against the first, so swapping the bodies flips the
    // sign.
    d.referenceAngle = -f.referenceAngle;
    d.collideConnected = enableCollision_;
    // Crossed limits leave the limit off: a lower of 1 with upper still at its default 0 gives a
    // joint that slides freely.
    d.enableLimit = useLimits_ && lowerTranslation_ <= upperTranslation_;
    d.lowerTranslation = lowerTranslation_;
    d.upperTranslation = upperTranslation_;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_;
    d.maxMotorForce = maxMotorForce_;
    return world.CreateJoint(&d);
}

void SliderJoint::setAxis(glm::vec2 localAxis) {
    if (!phys::finite(localAxis)) return;
    axis_ = localAxis;
    // Box2D has no setter for the axis of an existing prismatic joint, hence a new joint rather
    // than an update.
    remake();
}

void SliderJoint::setUseLimits(bool on) {
    useLimits_ = on;
    // useLimits_ keeps what was asked for even when crossed limits hold the limit off in Box2D.
    if (joint_) prismatic(joint_)->EnableLimit(on && lowerTranslation_ <= upperTranslation_);
}

void SliderJoint::setLimits(float lower, float upper) {
    // A bad pair is dropped whole, so the old range stays; equal limits are accepted. Box2D
    // asserts lower <= upper in SetLimits().
    if (!phys::finite(lower) || !phys::finite(upper) || lower > upper) {
        warnOnce("ignored limits that are not lower <= upper");
        return;
    }
    lowerTranslation_ = lower;
    upperTranslation_ = upper;
    if (joint_) prismatic(joint_)->SetLimits(lower, upper);
}

void SliderJoint::setUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) prismatic(joint_)->EnableMotor(on);
}

void SliderJoint::setMotorSpeed(float v) {
    if (!phys::finite(v)) return;
    motorSpeed_ = v;
    if (joint_) prismatic(joint_)->SetMotorSpeed(v);
}

void SliderJoint::setMaxMotorForce(float f) {
    // Unlike bad limits, a negative or non-finite force is ignored without a warning, and the old
    // value stays.
    if (!phys::finite(f) || f < 0.f) return;
    maxMotorForce_ = f;
    if (joint_) prismatic(joint_)->SetMaxMotorForce(f);
}

float SliderJoint::jointTranslation() const {
    // Without a joint this reads 0, the same as a body that has not moved from where the joint was
    // made.
    return joint_ ? prismatic(joint_)->GetJointTranslation() : 0.f;
}
float SliderJoint::jointSpeed() const { return joint_ ? prismatic(joint_)->GetJointSpeed() : 0.f; }

} // namespace tr
