#pragma once
// The motorbike: a body, a back tire on a hinge and a motorised hinge ramped up while the throttle
// is held. It brakes by raising the body's linear drag, leans by torque on the body, and runs its
// engine sound from whether it is on the ground. Which of the three models rides is stored; a
// model that is not the chosen one puts the chosen one in its place at start.
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Routine.h"
#include "platform/data/Codec.h"
#include "platform/data/Registry.h"

namespace tr {

class Body;
class CheckForGround;
class HingeJoint;

class BikeController : public Behaviour {
    TR_COMPONENT_TYPE(BikeController)
public:
    static void describe(TypeBuilder<BikeController>& t);

    /// Stored key of the chosen model (1 when absent).
    static constexpr const char* kSelectedKey = "selectedBike";

    // Fields, in declaration order ------------------------------------------------------------
    /// Back tire spin limit (degrees per second): torque is added only while the tire turns
    /// slower than this (forward is clockwise, so negative).
    int maxBackTireTorque = -1500;
    /// Upper limit of the ramped motor's speed (degrees per second).
    int maxPiderSpeed = 400;
    /// Torque added to the back tire each physics step while accelerating.
    float BackTireTorqueStep = -50.f;
    /// Fall of the ramped motor's speed per second when not accelerating.
    int speedStepMinus = 100;
    /// Rise of the ramped motor's speed per second while accelerating.
    int piderSpeedStepPlus = 800;
    /// Rise of the body's linear drag per second while braking.
    int brakeStep = 10;
    /// Torque on the body while leaning.
    float torqgueForce = 4000.f;
    Ref<HingeJoint> backTire;
    Ref<HingeJoint> pider;
    Ref<Body> bikeBody;
    Ref<CheckForGround> groundChecker;
    TemplateRef bike1;
    TemplateRef bike2;
    TemplateRef bike3;
    int myBikeNumber = 0;
    ClipRef freeSpinSound;
    ClipRef ridingSound;
    ClipRef fallingSound;
    bool brakeOn = false;
    bool crashed = false;
    bool playerStarted = false;
    bool freeSpinSoundIsPlaying = false;
    bool ridingSoundIsPlaying = false;
    bool crashedSoundPlaying = false;
    bool levelFinished = false;
    bool leanBack = false;
    bool leanForward = false;
    bool brake = false;
    bool accelerate = false;

    // Engine hooks ----------------------------------------------------------------------------
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;
    void onContactEnter(const Collision& c) override;

    // Held controls ---------------------------------------------------------------------------
    void doAccelerate() { accelerate = true; }
    void stopAccelerate() { accelerate = false; }
    void doBrake() { brake = true; }
    void stopBrake() { brake = false; }
    void doLeanBack() { leanBack = true; }
    void stopLeanBack() { leanBack = false; }
    void doLeanForward() { leanForward = true; }
    void stopLeanForward() { leanForward = false; }

    void setCrashed(bool flag) { crashed = flag; }
    void callStartTimer() {
        if (!playerStarted) playerStarted = true;
    }
    void stopSounds();

    /// Keeps this bike when it is the stored model; otherwise puts the stored model in its place.
    /// Returns the bike that rides (nullptr when none does).
    Entity* showSelectedBike();
    void playSound();

private:
    void OnUpdate_Keyboard();
    void readHeldKeys();
    void Accelerate(float dt);
    void Brake(float dt);
    void Lean();
    bool onGround() const;
    Body* backTireBody() const;
    void archTriggered(Entity* other);
    Routine soundLoop();
    bool replaced_ = false;
};

} // namespace tr
