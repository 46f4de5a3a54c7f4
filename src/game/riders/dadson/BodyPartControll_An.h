#pragma once
// One of the father's body parts (or the son's seat): it feels hazards, tyres and the ground and
// reports them with its number to the father's controller, and it carries out its own severing
// (Cut_Out) and bursting into pieces (Part_Explore) when the controller says so.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;
class HingeJoint;
class SpringJoint;
class Sprite;

class BodyPartControll_An : public Behaviour {
    TR_COMPONENT_TYPE(BodyPartControll_An)
public:
    static void describe(TypeBuilder<BodyPartControll_An>& t);

    // Fields, in declaration order ------------------------------------------------------------
    bool isCutted = false;
    bool isExplorer = false;
    int ID = 0;
    /// Shown when the part is severed: the wound on what stays.
    std::vector<Ref<Entity>> objShows;
    /// Shown and moved under the severed-parts container when the part is severed.
    std::vector<Ref<Entity>> objShows_out;
    std::vector<Ref<HingeJoint>> myHingeJoints;
    std::vector<Ref<SpringJoint>> mySpringJoints;
    /// Inactive holder of the pieces the part bursts into, each with its own body.
    Ref<Entity> Part_Parent;
    std::vector<Ref<Entity>> Gameobject_Show;
    std::vector<Ref<Entity>> Gameobject_Hide;
    std::vector<Ref<Sprite>> SpriteRenders_Hide;
    std::vector<Ref<Collider>> Collider_Disable;
    float Force_Explore_Part_Parent = 200.f;

    void onTriggerEnter(Collider& other) override;
    void onContactEnter(const Collision& c) override;

    void Cut_Out();
    void Part_Explore();
    Routine Get_Out();
    Routine Part_Explore_Delay(float _time);
};

} // namespace tr
