#pragma once
// A wheel on a vehicle (b2WheelJoint): the wheel turns freely, slides along a suspension axis
// against a spring, and may be driven by a motor. Put it on the vehicle with the wheel's Body as
// the connected body and the anchor where the wheel's axle is.
#include "platform/physics/Joint.h"

namespace tr {

class WheelJoint : public Joint {
    TR_COMPONENT_TYPE(WheelJoint)
public:
    static void describe(TypeBuilder<WheelJoint>& t);

    /// Suspension direction in this entity's local axes (default: up).
    glm::vec2 axis() const { return axis_; }
    void setAxis(glm::vec2 localAxis);
    /// Suspension spring: frequency in hertz (above 0) and damping ratio (0: bouncy, 1: settles).
    float frequency() const { return frequency_; }
    float dampingRatio() const { return dampingRatio_; }
    void setSuspension(float hertz, float dampingRatio);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    /// Wheel speed the motor drives, degrees per second counter-clockwise (negative rolls a wheel
    /// to the right).
    float motorSpeed() const { return motorSpeed_; }
    void setMotorSpeed(float degreesPerSecond);
    /// Largest torque the motor may use, newton-metres.
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMaxMotorTorque(float newtonMetres);
    /// The wheel's spin relative to the vehicle, degrees per second.
    float jointSpeed() const;
    /// How far the suspension is pushed along its axis from where it was made (m).
    float jointTranslation() const;

protected:
    b2Joint* create(b2World& world, const Frame& f) override;

private:
    glm::vec2 axis_{0.f, 1.f};
    float frequency_ = 4.f;
    float dampingRatio_ = 0.7f;
    bool useMotor_ = false;
    float motorSpeed_ = 0.f;
    float maxMotorTorque_ = 0.f;
};

} // namespace tr
