#pragma once
// A one-way scripted swap: each rider part that enters hides one list and shows another. Nothing
// is undone when the rider leaves.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class ThanhSup_Trigger : public Behaviour {
    TR_COMPONENT_TYPE(ThanhSup_Trigger)
public:
    static void describe(TypeBuilder<ThanhSup_Trigger>& t);

    std::vector<Ref<Entity>> Objects_Hide;
    std::vector<Ref<Entity>> Objects_Show;

    void onTriggerEnter(Collider& other) override;
    void Go();
};

} // namespace tr
