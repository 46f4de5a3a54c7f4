#pragma once
// The switch of the retracting spikes: a trigger area on a child of the spikes' entity; every
// rider part that enters it toggles the spikes once.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class Switch_ChongThut_Trigger : public Behaviour {
    TR_COMPONENT_TYPE(Switch_ChongThut_Trigger)
public:
    static void describe(TypeBuilder<Switch_ChongThut_Trigger>& t);

    void onTriggerEnter(Collider& other) override;
};

} // namespace tr
