#pragma once
// A clean-up zone: removes just the entity that enters it (with its children), so a part that
// drops behind the rider goes while the rider rides on.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class KillAllBehind : public Behaviour {
    TR_COMPONENT_TYPE(KillAllBehind)
public:
    static void describe(TypeBuilder<KillAllBehind>& t);

    void onTriggerEnter(Collider& other) override;
};

} // namespace tr
