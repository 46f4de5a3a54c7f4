#pragma once
// The zombie's hat: when the joint that holds it on the head breaks, the hat goes to the zombie's
// holder of loose pieces and falls away on its own.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Hat : public Behaviour {
    TR_COMPONENT_TYPE(Hat)
public:
    static void describe(TypeBuilder<Hat>& t);

    void onJointBreak(Joint& joint) override;
    void After_Break();
};

} // namespace tr
