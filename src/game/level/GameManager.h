#pragma once
// The spine of a level: prepares the rider's physics layers and the blood effects, ends the level
// in victory (unlocking the next level) or game over (handing over to the revive offer), and offers
// the riders and hazards blood bursts and the retiring of dead parts.
#include <glm/vec3.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class HingeJoint;

class GameManager : public Behaviour {
    TR_COMPONENT_TYPE(GameManager)
public:
    static void describe(TypeBuilder<GameManager>& t);
    static inline Ref<GameManager> instance;

    bool isGameOver = false;
    bool isVictory = false;
    /// Loaded by name at start; nullptr when the game has no such template.
    const Template* blood_create_prefabs = nullptr;
    const Template* bloodFx_impact_col = nullptr;

    /// Stored progress of the world being played ("World" + worldPlaying + "HighestLevel", or
    /// "BikeHighestTrack" on a motorbike track), 1 when unset.
    static int HighestLevel();
    static void HighestLevel(int value);

    void onCreated() override;
    void onStart() override;

    void Victory();
    void Gameover();
    void Gameover_No_Revive();
    /// One blood burst and its impact effect at `position`, unless a burst is still alive.
    void ShowBlood_Created(glm::vec3 position);

    /// Names every entity one to three levels below `e` "Died" and disables its behaviours.
    static void Disable_All_Scripts_On_Child(Entity* e);
    /// Names the direct children of `e` "Died" and disables their behaviours.
    static void X_Script_On_Child(Entity* e);
    /// Replaces both angle limits; the joint's use-limits flag is left alone.
    static void Change_HingeJoint_AngleLimits(HingeJoint* joint, float min, float max);

    void Unlock_Level_When_victory();
    Routine Delay_Gameover(float seconds);
};

} // namespace tr
