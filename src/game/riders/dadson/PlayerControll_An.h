#pragma once
// The father who pedals the bicycle: he knows his body parts by number and decides what a hit
// does to them (mark, sever, burst, or kill outright), counts arrows when blood is off, turns hard
// head impacts into injuries, lets go of the bike when he dies and reports the death.
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class BodyPartControll_An;
class HingeJoint;
class SpringJoint;

class PlayerControll_An : public Behaviour {
    TR_COMPONENT_TYPE(PlayerControll_An)
public:
    static void describe(TypeBuilder<PlayerControll_An>& t);

    static inline Ref<PlayerControll_An> instance;

    // Fields, in declaration order ------------------------------------------------------------
    bool isBlood = true;
    /// Switched on when the father dies with blood off.
    Ref<Entity> Total_Blood_Effect;
    bool isGhim = false;
    /// Where severed and burst pieces go.
    Ref<Entity> Body_out;
    std::vector<Ref<BodyPartControll_An>> bodyList;
    /// 0-4 random cries (0 also a survived arrow, 3 the fatal one), 5 the death cry, 6 for the son.
    std::vector<ClipRef> Ahh_Clips;
    int ArrowToDie = 5;
    int ArrowCount = 0;
    bool isArm_out_L = false, isArm_out_R = false, isLeg_out_L = false, isLeg_out_R = false;

    void onCreated() override;
    void onStart() override;

    void TouchEnemy(int _id);
    void Explore(int _id);
    void TouchEnemy_NoBloods(int _id);
    void TouchArrow_NoBloods(int _id);
    void Ghim_EnemyDrag();
    void CheckCollision_To_Ground(float _myCoVel);
    void Random_TouchEnemy();
    void Get_Man_Alone();
    void Duoi_Chan_When_Alone();
    void checkCut_All_Arm_Leg();
    void Sound_Random_Ahh_Clips();

    /// The part at `id`, or nullptr (with a warning) when the list has no live part there.
    BodyPartControll_An* part(int id) const;
    bool gameOver() const;
    void cry(std::size_t index) const;

private:
    HingeJoint* hinge(int id, std::size_t index) const;
    SpringJoint* spring(int id, std::size_t index) const;
    void hingeOff(int id, std::size_t index) const;
    void springOff(int id, std::size_t index) const;
    void cutOut(int id) const;
    void burst(int id) const;
    void mark(int id) const;
    void callGameover() const;
    void bleedAt(int id) const;
};

} // namespace tr
