#pragma once
// One of the fourteen jointed parts of the Segway rider: its sense of touch. When a hazard, an
// arrow, a grabbing enemy or an explosion begins to overlap it, it reports the hit with its number
// to the rider controller; it also comes off (Cut_Out) or bursts into fragments (Part_Explore)
// when the controller says so.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;
class DistanceJoint;
class HingeJoint;
class SpringJoint;
class Sprite;

class BodyPartController : public Behaviour {
    TR_COMPONENT_TYPE(BodyPartController)
public:
    static void describe(TypeBuilder<BodyPartController>& t);

    // Fields, in declaration order ------------------------------------------------------------
    bool isCutted = false;
    bool isExplorer = false;
    int ID = 0;
    /// Wound marks shown on the body that stays when this part is cut out.
    std::vector<Ref<Entity>> objShows;
    /// Pieces shown and moved out with the part when it is cut out.
    std::vector<Ref<Entity>> objShows_out;
    /// The joints that hold this part, addressed by index by the controller.
    std::vector<Ref<HingeJoint>> myHingeJoints;
    std::vector<Ref<SpringJoint>> mySpringJoints;
    std::vector<Ref<DistanceJoint>> myDistanceJoints;
    /// Inactive holder of the fragments (each with its own dynamic body).
    Ref<Entity> Part_Parent;
    std::vector<Ref<Entity>> Gameobject_Show;
    std::vector<Ref<Sprite>> SpriteRenders_Hide;
    std::vector<Ref<Collider>> Collider_Disable;
    float Force_Explore_Part_Parent = 200.f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onPhysicsStep() override;

    /// The part comes off: wound pieces shown, cry, and 2 s later the part moves under Body_out.
    void Cut_Out();
    /// The part bursts: fragments shown and thrown upwards and sideways, the whole part hidden.
    void Part_Explore();
    Routine Get_Out();

private:
    /// Cutting hazards this part entered while the rider's hits were locked (one hit counts per
    /// 0.2 s) and is still inside: each hits once the lock opens.
    std::vector<Ref<Entity>> heldBack_;
};

} // namespace tr
