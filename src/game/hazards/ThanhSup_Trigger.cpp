/*
 * Swaps two entity lists in one direction through Go, which runs when a rider part enters and is
 * also registered as a handler under that name.
 */
#include "game/hazards/ThanhSup_Trigger.h"

#include "game/Layers.h"
#include "game/hazards/HazardLists.h"
#include "platform/physics/Collider.h"

namespace tr {

void ThanhSup_Trigger::describe(TypeBuilder<ThanhSup_Trigger>& t) {
    t.field("Objects_Hide", &ThanhSup_Trigger::Objects_Hide)
        .field("Objects_Show", &ThanhSup_Trigger::Objects_Show);
    t.handler("Go", &ThanhSup_Trigger::Go);
    t.check([](const ThanhSup_Trigger& s) {
        return hazards::firstProblem({hazards::noEmptyEntry("Objects_Hide", s.Objects_Hide),
                                      hazards::noEmptyEntry("Objects_Show", s.Objects_Show)});
    });
}

void ThanhSup_Trigger::onTriggerEnter(Collider& other) {
    if (other.entity() && other.entity()->layer() == layer::RiderParts) Go();
}

// Keeps no count and no spent flag: a rider entering with three parts runs this three times, each
// asking for the same end state.
void ThanhSup_Trigger::Go() {
    hazards::setActive(*this, "Objects_Hide", Objects_Hide, false);
    hazards::setActive(*this, "Objects_Show", Objects_Show, true);
}

} // namespace tr
