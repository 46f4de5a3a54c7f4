/*
 * Passes each rider part's entry into the switch area on to the ChongThut component of the parent
 * entity, which does the toggling.
 */
#include "game/hazards/Switch_ChongThut_Trigger.h"

#include "game/Layers.h"
#include "game/hazards/ChongThut.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

void Switch_ChongThut_Trigger::describe(TypeBuilder<Switch_ChongThut_Trigger>& t) {
    t.check([](const Switch_ChongThut_Trigger& s) -> std::string {
        Entity* parent = s.entity()->parent();
        if (!parent || !parent->get<ChongThut>())
            return "the switch must be a child of an entity with ChongThut";
        return {};
    });
}

void Switch_ChongThut_Trigger::onTriggerEnter(Collider& other) {
    if (!other.entity() || other.entity()->layer() != layer::RiderParts) return;
    Entity* parent = entity()->parent();
    // The spikes are looked up afresh on each entry and no pointer is kept, so a switch that has
    // lost its parent logs a warning and does nothing else.
    ChongThut* spikes = parent ? parent->get<ChongThut>() : nullptr;
    if (!spikes) {
        Log::get().warn("Switch_ChongThut_Trigger on " + entity()->path() + ": no spikes above the switch");
        return;
    }
    spikes->Switch_ChongThut();
}

} // namespace tr
