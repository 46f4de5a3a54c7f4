#pragma once
// A debugging aid for trigger zones: logs "trigger enter NAME" and "trigger exit NAME" for what
// enters and leaves the trigger on its entity (NAME: the other collider's entity).
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class TriggerLogger : public Behaviour {
    TR_COMPONENT_TYPE(TriggerLogger)
public:
    static void describe(TypeBuilder<TriggerLogger>&) {}

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace tr
