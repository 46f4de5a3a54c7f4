#pragma once
// A zone that changes the Segway rider while he is inside it: other gravity for chosen bodies, a
// different landing speed that breaks his legs, a parent that carries him (a moving platform), the
// torso's standing joint. All of it is put back, to the values taken when the level started, once
// the last of his parts has left. In the levels of the other riders it does nothing.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"
#include "platform/physics/Body.h"

namespace tr {

class Collider;

class Change_Player_Property_Trigger : public Behaviour {
    TR_COMPONENT_TYPE(Change_Player_Property_Trigger)
public:
    static void describe(TypeBuilder<Change_Player_Property_Trigger>& t);

    /// Leg-breaking landing speed inside; 0 leaves it alone.
    float New_Force_Break = 0.f;
    float old_Force_Break = 0.f;
    /// Gravity scale inside for the body at the same place of Rig_To_Change_Grav.
    std::vector<float> New_Gravitys;
    /// Exactly one empty entry stands for the rider's root body.
    std::vector<Ref<Body>> Rig_To_Change_Grav;
    std::vector<float> Old_Gravitys;
    bool isParent = false;
    Ref<Entity> Player_Parent;
    bool isStand_Hinge = false;
    /// Rider parts that entered minus those that left.
    int triggerCount = 0;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Target_Enter();
    void Target_Exit();
    void Get_Parent(bool _isParent);

private:
    void setGravities(const std::vector<float>& scales);
    void setStandHinge(bool on);
};

} // namespace tr
