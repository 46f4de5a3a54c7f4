#pragma once
// A short-lived effect (the flash that marks where a blood burst hit): it removes its own entity a
// set number of seconds of game time after it starts.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class EffectLifetime : public Behaviour {
    TR_COMPONENT_TYPE(EffectLifetime)
public:
    static void describe(TypeBuilder<EffectLifetime>& t);

    /// Seconds from start until the entity goes.
    float lifetime = 0.5f;

    void onStart() override;
};

} // namespace tr
