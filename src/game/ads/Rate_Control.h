#pragma once
// The rating button of the start panel: opens the game's page in the store.
#include "game/ads/Constants.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Rate_Control : public Behaviour {
    TR_COMPONENT_TYPE(Rate_Control)
public:
    static void describe(TypeBuilder<Rate_Control>& t);

    Constants cons;

    void btnRate();
};

} // namespace tr
