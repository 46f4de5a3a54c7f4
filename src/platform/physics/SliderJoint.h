#pragma once
// A slide along one axis without turning (b2PrismaticJoint): pistons, lifts, a guillotine blade.
#include "platform/physics/Joint.h"

namespace tr {

class SliderJoint : public Joint {
    TR_COMPONENT_TYPE(SliderJoint)
public:
    static void describe(TypeBuilder<SliderJoint>& t);

    /// Direction of travel in this entity's local axes when the joint is made (default: right);
    /// from then on it turns with the connected body.
    glm::vec2 axis() const { return axis_; }
    void setAxis(glm::vec2 localAxis);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    /// Range of this body's travel along the axis in metres from where it was made, lower <= upper.
    float lowerTranslation() const { return lowerTranslation_; }
    float upperTranslation() const { return upperTranslation_; }
    void setLimits(float lowerMetres, float upperMetres);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    /// Speed the motor drives along the axis, m/s.
    float motorSpeed() const { return motorSpeed_; }
    void setMotorSpeed(float metresPerSecond);
    /// Largest force the motor may use, newtons.
    float maxMotorForce() const { return maxMotorForce_; }
    void setMaxMotorForce(float newtons);
    /// This body's travel along the axis now (m) and its rate (m/s).
    float jointTranslation() const;
    float jointSpeed() const;

protected:
    b2Joint* create(b2World& world, const Frame& f) override;

private:
    glm::vec2 axis_{1.f, 0.f};
    bool useLimits_ = false;
    float lowerTranslation_ = 0.f;
    float upperTranslation_ = 0.f;
    bool useMotor_ = false;
    float motorSpeed_ = 0.f;
    float maxMotorForce_ = 0.f;
};

} // namespace tr
