#pragma once
// Shows one list and hides another while any part of the rider is inside its area, and swaps
// them back once the last part has left.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class Multi_Trigger_flipflop : public Behaviour {
    TR_COMPONENT_TYPE(Multi_Trigger_flipflop)
public:
    static void describe(TypeBuilder<Multi_Trigger_flipflop>& t);

    int TriggerCount = 0;
    std::vector<Ref<Entity>> Obj_hide;
    std::vector<Ref<Entity>> Obj_show;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    /// true: the inside state (Obj_hide hidden, Obj_show shown); false: the empty state.
    void Go(bool _isTrigger);
};

} // namespace tr
