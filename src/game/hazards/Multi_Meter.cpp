/*
 * Compares a watched entity with one marker on each physics step and, once it is past, switches
 * the entity and collider lists. isGo then ends the testing. Go is also registered as a handler
 * and does not test isGo itself, so a call by that route applies the lists whether or not the line
 * was passed.
 */
#include "game/hazards/Multi_Meter.h"

#include "game/hazards/HazardLists.h"
#include "platform/physics/Collider.h"

namespace tr {

void Multi_Meter::describe(TypeBuilder<Multi_Meter>& t) {
    t.field("Pos_up_left", &Multi_Meter::Pos_up_left)
        .field("Pos_right_down", &Multi_Meter::Pos_right_down)
        .field("Pos_target", &Multi_Meter::Pos_target)
        .field("Obj_hide", &Multi_Meter::Obj_hide)
        .field("Obj_show", &Multi_Meter::Obj_show)
        .field("ColliderShow", &Multi_Meter::ColliderShow)
        .field("ColliderHide", &Multi_Meter::ColliderHide);
    t.handler("Go", &Multi_Meter::Go);
    t.check([](const Multi_Meter& m) {
        using hazards::noEmptyEntry;
        return hazards::firstProblem(
            {noEmptyEntry("Obj_hide", m.Obj_hide), noEmptyEntry("Obj_show", m.Obj_show),
             noEmptyEntry("ColliderShow", m.ColliderShow), noEmptyEntry("ColliderHide", m.ColliderHide)});
    });
}

void Multi_Meter::onStart() {
    // With no target set, the component watches its own entity.
    if (!Pos_target) Pos_target = Ref<Entity>(entity());
}

void Multi_Meter::onPhysicsStep() {
    if (isGo) return;
    Entity* watched = Pos_target.get();
    if (!watched) return;
    const glm::vec3 p = watched->position();
    if (Entity* upLeft = Pos_up_left.get()) {
        const glm::vec3 m = upLeft->position();
        // Either axis is enough. With the marker at (10, 5), (9, 0) fires on x and (12, 6) on y,
        // while (12, 5) does not fire.
        if (p.x < m.x || p.y > m.y) Go();
    } else if (Entity* rightDown = Pos_right_down.get()) {
        const glm::vec3 m = rightDown->position();
        if (p.x > m.x || p.y < m.y) Go();
    }
}

void Multi_Meter::Go() {
    // Set before the lists are applied, so the physics step does not call Go again.
    isGo = true;
    hazards::setActive(*this, "Obj_hide", Obj_hide, false);
    hazards::setActive(*this, "Obj_show", Obj_show, true);
    hazards::setEnabled(*this, "ColliderShow", ColliderShow, true);
    hazards::setEnabled(*this, "ColliderHide", ColliderHide, false);
}

} // namespace tr
