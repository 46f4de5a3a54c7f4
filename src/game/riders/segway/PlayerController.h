#pragma once
// The Segway rider: a ragdoll man standing on a self-balancing one-wheeled scooter. The controller
// turns keys and touch buttons into wheel-motor speed, jumps and pushes in the air, keeps the
// ground state and the hum's pitch, and decides what a hazard hit cuts, throws off or kills.
// Driving lives in PlayerController.cpp, the lone man's self-righting and crawl in
// PlayerControllerAlone.cpp, injuries in PlayerControllerInjuries.cpp.
#include <string>
#include <vector>

#include "game/Layers.h"
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class BodyPartController;
class Body;
class HingeJoint;
class WheelJoint;

class PlayerController : public Behaviour {
    TR_COMPONENT_TYPE(PlayerController)
public:
    static void describe(TypeBuilder<PlayerController>& t);

    /// Speed and torque of the wheel's motor, as copied from the wheel joint at start.
    struct MotorSettings {
        float motorSpeed = 0.f;     ///< degrees per second
        float maxMotorTorque = 0.f; ///< N m
    };
    /// Lower and upper angle of a hinge joint, in degrees.
    struct AngleLimits {
        float min = 0.f;
        float max = 0.f;
    };

    static inline Ref<PlayerController> instance;

    // Fields, in declaration order ------------------------------------------------------------
    bool isBlood = true;
    Ref<Entity> Total_Blood_Effect;
    bool isJumping = false;
    float time_After_Jumping = 0.f;
    bool isGhim = false;
    std::vector<ClipRef> Ahh_Clips;
    float Force_jump = 200.f;
    Ref<WheelJoint> myWheel;
    MotorSettings myMotor;
    AngleLimits myJointAngleLimits;
    float Speed_wheel = 1500.f;
    float Force_Impulse_Not_Grounded = 10.f;
    bool isForce_Impulse_Not_Grounded_Enable = false;
    bool isLeft_Not_Grounded = false;
    Ref<Entity> Body_out;
    Ref<Entity> SegwayBody;
    Ref<Entity> SegwayWheels;
    Ref<Entity> objHead, objBody, objArmUpper_R, objArmLower_R, objHand_R, objArmUpper_L, objArmLower_L,
        objHand_L, objLegUpper_R, objLegLower_R, objFoot_R, objLegUpper_L, objLegLower_L, objFoot_L;
    bool isArm_out_L = false, isArm_out_R = false, isLeg_out_L = false, isLeg_out_R = false;
    bool isMan_Alone = false;
    bool isGet_UpsideDown_Alone = false;
    int Get_UpsideDown_Alone_Count = 0;
    int Step_Go_Alone = 0;
    float Speed_Creep_Alone = 50.f;
    bool isCreep_Alone = false;
    bool isLeft_Creep_Alone = false;
    float Creep_Ani_Delay = 1.f;
    float Creep_Ani_Timer = 0.f;
    std::vector<Ref<Entity>> groundPoints;
    std::vector<Ref<Entity>> groundHand_Creep_Points;
    float groundRadius = 0.1f;
    /// Layers that count as ground for the probes.
    std::vector<int> whatIsGround{layer::Ground};
    bool isGrounded = false;
    float Force_Break_When_Grounded = 18.f;
    std::vector<Ref<BodyPartController>> bodyList;
    float Time_When_Accident = 0.f;
    float Time_When_Accident_Delay = 0.2f;
    int ArrowToDie = 5;
    int ArrowCount = 0;

    // Engine hooks ----------------------------------------------------------------------------
    void onCreated() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Controls (keyboard and the on-screen buttons) -------------------------------------------
    void keyLeft();
    void keyRight();
    void keyJump();
    void keyOff();
    /// Wheel motor speed in degrees per second; 0 locks the wheel and brakes hard.
    void setSpeed(float speed);
    /// True when a probe circle around any of the points touches a ground collider that is not the
    /// rider's own root.
    bool CheckGrounded(const std::vector<Ref<Entity>>& points);
    /// Sets the joint's limits, leaving its use-limits flag as it is.
    void Change_JointAngleLimits(HingeJoint* joint, float min, float max);

    // The lone man ----------------------------------------------------------------------------
    void Get_UpsideDown_Alone();
    Routine Continues_Get_UpsideDown_Alone(float time);
    void Creep_Ani();

    // Injuries --------------------------------------------------------------------------------
    void TouchEnemy(int n);
    /// True while a counted hit is younger than Time_When_Accident_Delay: TouchEnemy ignores hits.
    bool accidentLocked() const;
    void TouchEnemy_NoBloods(int n);
    void TouchArrow_NoBloods(int n);
    void Explorer_BigBang();
    void cut_Head();
    void cut_ArmLower_ArmUpper_R();
    void cut_Hand_ArmLower_R();
    void cut_Hand_Segway_R();
    void cut_ArmLower_ArmUpper_L();
    void cut_Hand_ArmLower_L();
    void cut_Hand_Segway_L();
    void cut_LegLower_legUpper_R();
    void cut_Foot_legLower_R();
    void cut_Foot_Segway_R();
    void cut_LegLower_legUpper_L();
    void cut_Foot_legLower_L();
    void cut_Foot_Segway_L();
    void checkCut_All_Arm();
    void checkCut_All_leg();
    void Co_LegLower(float min, float max);
    void GetMan_Alone();
    void Free_Body();
    void Cut_Foot_When_Grounded();
    Routine Delay_Body_Kinematic();
    Routine Delay_Blooding();

private:
    /// Which entries of bodyList were there at the start, and which missing ones were warned about.
    std::vector<bool> hadPart_;
    mutable std::vector<bool> warnedMissing_;

    // Per-frame and per-step work.
    void OnUpdate_Keyboard();
    void OnUpdate_Landing();
    void OnUpdate_AirSteering();
    void OnUpdate_Creep();
    void OnUpdate_FaceDown();
    void getUpToCrawl();
    void OnUpdate_HumPitch();

    // Helpers for the injury tables.
    /// Part `id`, or null. A part he had at the start and has lost since (cut off and then swept
    /// away by a hazard) is an ordinary state and goes unremarked; one the template never gave
    /// him is a fault, warned about once.
    BodyPartController* part(int id) const;
    HingeJoint* hinge(int id, std::size_t index) const;
    void setHingeEnabled(int id, std::size_t index, bool on);
    void cutOut(int id);
    void explode(int id);
    void moveOut(int id);
    void moveOut(Entity* e);
    void cry(std::size_t index);
    void markAccident();
    bool gameOver() const;
    void callGameover();
    void askBlood(glm::vec3 at);
    Body* rootBody() const;
};

} // namespace tr
