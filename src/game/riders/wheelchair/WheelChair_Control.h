#pragma once
// The rocket wheelchair's own controller. The chair rolls and leans through WheelsControl on the
// same entity; this adds the rocket strapped behind the seat, fired for as long as its command is
// held, and decides what a hazard does to the man: any cut or blast kills him at once, arrows are
// counted, a hard fall on the head kills, and at every death he is thrown out of the chair and
// loses his head.
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Body;
class Body_Part_WheelChair;
class HingeJoint;
class SpringJoint;

class WheelChair_Control : public Behaviour {
    TR_COMPONENT_TYPE(WheelChair_Control)
public:
    static void describe(TypeBuilder<WheelChair_Control>& t);

    static inline Ref<WheelChair_Control> instance;

    // Fields, in declaration order ------------------------------------------------------------
    /// Stains shown on the man when a hit kills him.
    Ref<Entity> Total_Blood_Effect;
    /// Set once a grabbing enemy has pinned the man; that enemy reads it.
    bool isGhim = false;
    /// The flame (with its roar), shown only while the rocket fires.
    Ref<Entity> objRocket;
    /// Impulse of the rocket in each physics step, N s, along the chair's own x axis.
    float force_Rocket = 5.f;
    /// The rocket fired in the last physics step.
    bool rocketOn = false;
    /// The held rocket command.
    bool rocket = false;
    /// Cries: 0 an arrow he survives, 1 pinned, 3 death and the fatal arrow.
    std::vector<ClipRef> Ahh_Clips;
    /// Arrows he survives; the one after them kills.
    int ArrowToDie = 5;
    int ArrowCount = 0;
    /// Holder of what comes off him.
    Ref<Entity> Body_out;
    /// The man's parts; the part with ID n stands at index n.
    std::vector<Ref<Body_Part_WheelChair>> bodyList;

    // Engine hooks ----------------------------------------------------------------------------
    void onCreated() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Controls (keyboard and the on-screen rocket buttons) ------------------------------------
    void doRocket() { rocket = true; }
    void stopRocket() { rocket = false; }

    // Hits ------------------------------------------------------------------------------------
    /// Only the head (1) is ever passed: it comes off, the man is thrown out and the level ends.
    void TouchEnemy(int _id);
    void TouchEnemy_NoBloods(int _id);
    void TouchArrow_NoBloods(int _id);
    void Ghim_EnemyDrag();
    /// The head struck the ground at this relative speed (m/s).
    void CheckCollision_To_Ground(float _myCoVel);
    /// Releases the man from the chair and throws him up and forward; it does not end the level.
    void Get_Man_Alone();

private:
    void OnUpdate_Keyboard();
    void RocketFunction();

    Body_Part_WheelChair* part(int id) const;
    HingeJoint* hinge(int id, std::size_t index) const;
    SpringJoint* spring(int id, std::size_t index) const;
    void limitHinge(int id, float min, float max);
    void cutOut(int id);
    void cry(std::size_t index);
    void askBlood(int id);
    bool gameOver() const;
    bool levelEnded() const;
    void callGameover();
};

} // namespace tr
