/*
 * Compares a watched entity's position with the previous sample and flips checkUp or checkLeft
 * when the direction reverses; each flip runs Gogo, which sets the entity lists for the enabled
 * axes.
 */
#include "game/hazards/Multi_Velocity.h"

#include "game/hazards/HazardLists.h"

namespace tr {

void Multi_Velocity::describe(TypeBuilder<Multi_Velocity>& t) {
    t.field("isUp", &Multi_Velocity::isUp)
        .field("isLeft", &Multi_Velocity::isLeft)
        .field("TargetPos", &Multi_Velocity::TargetPos)
        .field("obj_hide", &Multi_Velocity::obj_hide)
        .field("obj_show", &Multi_Velocity::obj_show);
    t.check([](const Multi_Velocity& m) {
        return hazards::firstProblem(
            {m.TargetPos ? std::string() : "TargetPos (the watched entity) is not set",
             hazards::noEmptyEntry("obj_hide", m.obj_hide), hazards::noEmptyEntry("obj_show", m.obj_show)});
    });
}

void Multi_Velocity::onStart() {
    if (Entity* e = TargetPos.get()) myPos = e->position();
}

void Multi_Velocity::onFrame() { OnUpdate_Check_Up_left(); }

void Multi_Velocity::OnUpdate_Check_Up_left() {
    Time_to_Check_timer += deltaTime();
    // The timer restarts from zero and drops any excess, so with 0.03 s frames a sample falls on
    // every second frame, 0.06 s apart.
    if (Time_to_Check_timer < Time_To_Check) return;
    Time_to_Check_timer = 0.f;
    Entity* watched = TargetPos.get();
    if (!watched) return;
    const glm::vec3 p = watched->position();
    // Equal heights keep the last state. As checkUp starts false, a first move downward switches
    // nothing.
    if (myPos.y < p.y && !checkUp) {
        checkUp = true;
        Gogo();
    } else if (myPos.y > p.y && checkUp) {
        checkUp = false;
        Gogo();
    }
    if (myPos.x < p.x && checkLeft) {
        checkLeft = false;
        Gogo();
    } else if (myPos.x > p.x && !checkLeft) {
        checkLeft = true;
        Gogo();
    }
    myPos = p;
}

void Multi_Velocity::Gogo() {
    if (isUp) {
        hazards::setActive(*this, "obj_hide", obj_hide, !checkUp);
        hazards::setActive(*this, "obj_show", obj_show, checkUp);
    }
    // Runs after the vertical case on the same lists, so with both flags set the horizontal state
    // is the one that remains.
    if (isLeft) {
        hazards::setActive(*this, "obj_hide", obj_hide, !checkLeft);
        hazards::setActive(*this, "obj_show", obj_show, checkLeft);
    }
}

} // namespace tr
