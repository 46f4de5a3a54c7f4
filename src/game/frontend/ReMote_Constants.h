#pragma once
// The boot scene's behaviour: gives the remote settings five seconds to set the remote switch,
// stores the switch and moves on to the scene after the boot scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class ReMote_Constants : public Behaviour {
    TR_COMPONENT_TYPE(ReMote_Constants)
public:
    static void describe(TypeBuilder<ReMote_Constants>& t);

    /// The remote switch; the remote setting named by `remoteKey` overrides the scene's value.
    bool isRemote_Enable = false;
    /// Remote setting bound to the switch; empty: none.
    std::string remoteKey;
    /// How long the remote settings get before the game moves on.
    float waitTime = 5.f;

    void onStart() override;

    Routine Delay_LoadNextScene();
};

} // namespace tr
