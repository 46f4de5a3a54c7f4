#pragma once
// The finish area of a level: any body part of the rider (layer 8) entering it wins the level.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Victory_Trigger : public Behaviour {
    TR_COMPONENT_TYPE(Victory_Trigger)
public:
    static void describe(TypeBuilder<Victory_Trigger>&) {}

    void onTriggerEnter(Collider& other) override;
};

} // namespace tr
