#pragma once
// A line switch: once a watched entity passes left of or above one marker, or right of or below
// another, it swaps entity and collider lists, for good.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class Multi_Meter : public Behaviour {
    TR_COMPONENT_TYPE(Multi_Meter)
public:
    static void describe(TypeBuilder<Multi_Meter>& t);

    bool isGo = false;
    /// Fires once the watched entity is left of it or above it. When set, Pos_right_down is not looked at.
    Ref<Entity> Pos_up_left;
    /// Fires once the watched entity is right of it or below it.
    Ref<Entity> Pos_right_down;
    Ref<Entity> Pos_target;
    std::vector<Ref<Entity>> Obj_hide;
    std::vector<Ref<Entity>> Obj_show;
    std::vector<Ref<Collider>> ColliderShow;
    std::vector<Ref<Collider>> ColliderHide;

    void onStart() override;
    void onPhysicsStep() override;
    void Go();
};

} // namespace tr
