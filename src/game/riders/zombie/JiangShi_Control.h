#pragma once
// The hopping zombie: a stiff ragdoll with its arms held out that moves by hops. While its feet
// touch the ground a held direction pushes the body off forward or back; it leans by torque,
// rights itself when left alone and can pull its legs in and let them out again. It is never cut
// apart: the first cutting hit or explosion kills it, arrows are counted, a dragging enemy pins it.
// Moving lives in JiangShi_Control.cpp, what hazards do to it in JiangShi_ControlHits.cpp.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Body;
class Body_Part_JiangShi;
class CheckForGround;
class DistanceJoint;
class HingeJoint;
class SpringJoint;

class JiangShi_Control : public Behaviour {
    TR_COMPONENT_TYPE(JiangShi_Control)
public:
    static void describe(TypeBuilder<JiangShi_Control>& t);

    static inline Ref<JiangShi_Control> instance;

    // Fields, in declaration order ------------------------------------------------------------
    Ref<Entity> Total_Blood_Effect;
    bool isGhim = false;
    bool isTouchEnemy_Enable = true;
    float isTouchenemy_Enable_Return_Time = 0.5f;
    glm::vec3 forceVector{0.f};
    float forceMag = 0.f;
    glm::vec3 forceJump{0.f};
    glm::vec3 forceJumpBack{0.f};
    bool goRight = false, goLeft = false;
    bool goRightOn = false, goLeftOn = false;
    /// Lean torque, N m.
    float Speed_rot = 0.f;
    bool leanBack = false, leanForward = false;
    bool leanBackOn = false, leanForwardOn = false;
    float Speed_AutoStand = 5.f;
    bool autoStand = true;
    Ref<CheckForGround> groundChecker;
    /// Shortest and longest leg length, metres.
    std::vector<float> leng_min_max;
    /// Fraction of the leg range pulled in per second.
    float speed_change_leng = 0.f;
    float leng_current = 0.f;
    bool Leg_short = false;
    bool Leg_short_on = false;
    /// Cries: 0 an arrow survived, 1 pinned by a dragging enemy, 3 death.
    std::vector<ClipRef> Ahh_Clips;
    int ArrowToDie = 5;
    int ArrowCount = 0;
    Ref<Entity> Body_out;
    std::vector<Ref<Body_Part_JiangShi>> bodyList;

    // Engine hooks ----------------------------------------------------------------------------
    void onCreated() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Commands (keyboard and the on-screen buttons) -------------------------------------------
    void doGoRight() { goRight = true; }
    void stopGoRight() { goRight = false; }
    void doGoLeft() { goLeft = true; }
    void stopGoLeft() { goLeft = false; }
    void doLeanBack() { leanBack = true; }
    void doLeanForward() { leanForward = true; }
    void stopLean() { leanBack = leanForward = false; }
    void doShort_leg() { Leg_short = true; }
    void stopShort_Leg();

    // Moving, one physics step each -----------------------------------------------------------
    void MoveFunction();
    void LeanFunction();
    void AutoStanFunction();

    // Leg length ------------------------------------------------------------------------------
    void Change_Leg_Leng_Function();
    /// Sets the leg-length rods to min + (max - min) * fraction; the fraction is not clamped.
    void Change_Leg_Leng_Percent(float _percent);
    /// Lets the rods go, so the legs spring back to their own length.
    void UnChange_Leg_Leng_Function();

    // Hits ------------------------------------------------------------------------------------
    void TouchEnemy_NoBloods(int _id);
    void TouchArrow_NoBloods(int _id);
    void Ghim_EnemyDrag();
    /// The zombie goes limp: its holds, springs and leg rods let go and self-righting ends.
    void Get_Man_Alone();
    /// true: the arms let go; false: they hold again.
    void BuongTay(bool isBuong);
    /// Drops both legs.
    void Rot_2_Chan();
    /// Reopens the enemy lock after isTouchenemy_Enable_Return_Time; run by the part that was hit.
    Routine Set_isTouchEnemy_Enable();

private:
    void OnUpdate_Keyboard();
    Body* rootBody() const;
    bool onGround() const;
    bool levelOver() const;
    bool gameOver() const;
    void callGameover();
    void cry(std::size_t index);
    Body_Part_JiangShi* part(int id) const;
    HingeJoint* hinge(int id, std::size_t index) const;
    SpringJoint* spring(int id, std::size_t index) const;
    DistanceJoint* rod(int id, std::size_t index) const;
    void setHinge(int id, std::size_t index, bool on);
    void setSpring(int id, std::size_t index, bool on);
    void setRod(int id, std::size_t index, bool on);
};

} // namespace tr
