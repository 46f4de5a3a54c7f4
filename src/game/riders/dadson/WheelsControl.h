#pragma once
// The drive of a vehicle that rolls on a powered back wheel: the father's bicycle and the rocket
// wheelchair. It turns the four directional commands into torque on the back tire and on the frame,
// turns the pedal crank with the tire, hops, brakes the tire gently in the air and tunes the rolling
// sound to the tire's spin. Commands come from the keyboard and the on-screen buttons.
#include <set>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Body;
class CheckForGround;
class HingeJoint;
class SoundSource;

class WheelsControl : public Behaviour {
    TR_COMPONENT_TYPE(WheelsControl)
public:
    static void describe(TypeBuilder<WheelsControl>& t);

    static inline Ref<WheelsControl> instance;

    // Fields, in declaration order ------------------------------------------------------------
    /// Holds the back tire; the tire's body is the one on this hinge's own entity.
    Ref<HingeJoint> backTireHinge;
    /// The back tire's spin limit in degrees per second (negative: rolling right).
    float maxBackTireTorque = -500.f;
    float WheelsRight_TorqueStep = -700.f;
    float WheelsLeft_TorqueStep = 700.f;
    /// Air brake on the back tire, degrees per second per second; also the spin below which it stops.
    float brakeStep = 10.f;
    Ref<Body> bikeBody;
    float torqueForce_Left = 4680.f;
    float torqueForce_Right = 2600.f;
    float bikeBody_AngularVel_Max = 600.f;
    bool isPiderEnable = false;
    Ref<HingeJoint> piderHinge;
    float speed_Ratio = 3.f;
    Ref<CheckForGround> groundChecker;
    bool isJumpEnable = false;
    float Force_jump = 0.f;
    float Delta_time_To_Jump_next = 0.4f;
    float time_After_Jumping = 0.f;
    bool goRight = false, goLeft = false;
    bool leanBack = false, leanForward = false;
    bool leanBackOn = false, leanForwardOn = false;

    // Engine hooks ----------------------------------------------------------------------------
    void onCreated() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Commands (keyboard and the on-screen buttons) -------------------------------------------
    void doGoRight() { goRight = true; }
    void stopGoRight() { goRight = false; }
    void doGoLeft() { goLeft = true; }
    void stopGoLeft() { goLeft = false; }
    void doLeanBack() { leanBack = true; }
    void doLeanForward() { leanForward = true; }
    void stopLean();
    void doJump();
    void Wheels_Sound_enable(bool _isEnable);

    // Steps of the physics step, in the order it runs them -------------------------------------
    void accelerateFunction();
    void brake_backTire_When_Not_Ground();
    void pider_rotate();
    void leanBackFunction();
    void leanForwardFunction();
    void OnUpdate_PlaySound();
    /// Stops the frame's spin when no lean acted in the last physics step.
    void stopRotate_after_Lean();

private:
    void keyInput();
    bool onGround();
    Body* backTire();
    Body* frame(const char* why);
    /// A missing scene reference is reported once, not in every step.
    void warnMissing(const std::string& what);
    std::set<std::string> warned_;
};

} // namespace tr
