/*
 * Counts the rider parts inside the trigger area in TriggerCount, and that count decides when the
 * two entity lists swap back.
 */
#include "game/hazards/Multi_Trigger_flipflop.h"

#include "game/Layers.h"
#include "game/hazards/HazardLists.h"
#include "platform/physics/Collider.h"

namespace tr {

void Multi_Trigger_flipflop::describe(TypeBuilder<Multi_Trigger_flipflop>& t) {
    t.field("Obj_hide", &Multi_Trigger_flipflop::Obj_hide)
        .field("Obj_show", &Multi_Trigger_flipflop::Obj_show);
    t.handler("Go", &Multi_Trigger_flipflop::Go);
    t.check([](const Multi_Trigger_flipflop& f) {
        return hazards::firstProblem(
            {hazards::noEmptyEntry("Obj_hide", f.Obj_hide), hazards::noEmptyEntry("Obj_show", f.Obj_show)});
    });
}

void Multi_Trigger_flipflop::onTriggerEnter(Collider& other) {
    if (!other.entity() || other.entity()->layer() != layer::RiderParts) return;
    Go(true);
    ++TriggerCount;
}

void Multi_Trigger_flipflop::onTriggerExit(Collider& other) {
    if (!other.entity() || other.entity()->layer() != layer::RiderParts) return;
    --TriggerCount;
    // With two parts inside, the count is 2: the first exit leaves 1 and changes nothing, the
    // second leaves 0 and restores the empty state. Go(false) thus waits for as many exits as
    // there were entries.
    if (TriggerCount <= 0) Go(false);
}

void Multi_Trigger_flipflop::Go(bool _isTrigger) {
    hazards::setActive(*this, "Obj_hide", Obj_hide, !_isTrigger);
    hazards::setActive(*this, "Obj_show", Obj_show, _isTrigger);
}

} // namespace tr
