#pragma once
// Retracting spikes: a switch below them toggles them between their "go" and "idle" animation
// states, with a click, each time a rider part enters the switch.
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Animator;

class ChongThut : public Behaviour {
    TR_COMPONENT_TYPE(ChongThut)
public:
    static void describe(TypeBuilder<ChongThut>& t);

    Ref<Animator> myAni;
    bool isGo = true;

    void onStart() override;
    /// Click, then "idle" when the spikes were out, "go" when they were in.
    void Switch_ChongThut();
};

} // namespace tr
