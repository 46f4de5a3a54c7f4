#pragma once
// A pin between two bodies (b2RevoluteJoint): elbows, knees, pedals, a swinging blade. Optional
// angle limits and a motor.
#include "platform/physics/Joint.h"

namespace tr {

class HingeJoint : public Joint {
    TR_COMPONENT_TYPE(HingeJoint)
public:
    static void describe(TypeBuilder<HingeJoint>& t);

    /// Angle of this body relative to the connected one (or the world), in degrees
    /// counter-clockwise, 0 where the joint was first made.
    float jointAngle() const;
    /// Rate of that angle, degrees per second.
    float jointSpeed() const;

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    /// Speed the motor drives the joint angle at (this body turning against the connected one),
    /// degrees per second counter-clockwise.
    float motorSpeed() const { return motorSpeed_; }
    void setMotorSpeed(float degreesPerSecond);
    /// Largest torque the motor may use, newton-metres.
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMaxMotorTorque(float newtonMetres);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    /// Range of the joint angle in degrees, lower <= upper; takes effect at once.
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void setLimits(float lowerDegrees, float upperDegrees);

protected:
    b2Joint* create(b2World& world, const Frame& f) override;
    float angleMiddle() const override;

private:
    bool useMotor_ = false;
    float motorSpeed_ = 0.f;
    float maxMotorTorque_ = 0.f;
    bool useLimits_ = false;
    float lowerAngle_ = 0.f;
    float upperAngle_ = 0.f;
};

} // namespace tr
