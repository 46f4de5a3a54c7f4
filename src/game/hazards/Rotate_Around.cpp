/*
 * Turns an entity in one of two ways, chosen by isRot_From_To_Enable: a steady spin of its own
 * entity, or a walk of Tran_Target through the list of angles. Each frame calls both routines, and
 * the flag makes one of them return at once. In the walk, index names the angle being approached,
 * and isGo_Enable goes false once a list that does not loop has been finished.
 */
#include "game/hazards/Rotate_Around.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/hazards/HazardLists.h"

namespace tr {

namespace {
// Degrees either side of an angle within which it counts as reached: for 90, anything between 88
// and 92.
constexpr float kReached = 2.f;
}

void Rotate_Around::describe(TypeBuilder<Rotate_Around>& t) {
    t.field("isRot_From_To_Enable", &Rotate_Around::isRot_From_To_Enable)
        .field("RotateSpeed", &Rotate_Around::RotateSpeed)
        .field("Tran_Target", &Rotate_Around::Tran_Target)
        .field("Angles", &Rotate_Around::Angles)
        .field("isLoop", &Rotate_Around::isLoop)
        .field("Obj_hide", &Rotate_Around::Obj_hide)
        .field("Obj_show", &Rotate_Around::Obj_show)
        .field("Obj_Flipflop", &Rotate_Around::Obj_Flipflop);
    t.check([](const Rotate_Around& r) {
        std::string problem;
        // Entries are matched to Angles by index, so a shorter list would leave the last angles
        // with nothing to show. Extra entries pass.
        if (!r.Obj_Flipflop.empty() && r.Obj_Flipflop.size() < r.Angles.size())
            problem = "Obj_Flipflop needs one entity for each of the " + std::to_string(r.Angles.size()) +
                      " angles (or none)";
        for (float a : r.Angles)
            if (a < 0.f || a >= 360.f) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%g", double(a));
                problem = std::string("Angles: ") + shown + " is outside 0 up to 360, so it is never reached";
            }
        // Each test overwrites problem, so when several fail the last one found is reported.
        if (r.isRot_From_To_Enable && r.RotateSpeed <= 0.f)
            problem = "RotateSpeed must be above 0 to turn through the angles";
        return hazards::firstProblem({problem, hazards::noEmptyEntry("Obj_hide", r.Obj_hide),
                                      hazards::noEmptyEntry("Obj_show", r.Obj_show),
                                      hazards::noEmptyEntry("Obj_Flipflop", r.Obj_Flipflop)});
    });
}

void Rotate_Around::onStart() {
    // With no target set, the walk through the angles turns this entity itself.
    if (!Tran_Target) Tran_Target = Ref<Entity>(entity());
}

void Rotate_Around::onFrame() {
    Rotate();
    Rotate_From_To();
    if (Entity* target = Tran_Target.get()) currentAngle = target->angle();
}

void Rotate_Around::Rotate() {
    if (isRot_From_To_Enable) return;
    Rotate_Vec = {0.f, 0.f, RotateSpeed * deltaTime()};
    Entity* e = entity();
    // Normalised, so that a spin kept up for minutes does not drift off a unit rotation.
    e->setLocalRotation(glm::normalize(e->localRotation() * zRotation(Rotate_Vec.z)));
}

void Rotate_Around::Rotate_From_To() {
    if (!isRot_From_To_Enable || Angles.empty() || !isGo_Enable) return;
    Entity* target = Tran_Target.get();
    if (!target) return;
    if (index >= int(Angles.size())) index = 0;
    float z = target->angle();
    // Tested before the step, so an angle reached by this frame's turn is noticed on the next one.
    // The entity for the angle is shown before index moves on, while index still names the angle
    // just reached.
    if (std::abs(z - Angles[std::size_t(index)]) < kReached) {
        Obj_FlipFlop_Work(index);
        if (index != int(Angles.size()) - 1) {
            ++index;
        } else {
            index = 0;
            if (!isLoop) {
                Obj_Work();
                isGo_Enable = false;
            }
        }
    }
    // The sign of the plain difference picks the way round: from 350 to 10 it is -340, so the
    // target turns back through 180 instead of crossing 360.
    const float diff = Angles[std::size_t(index)] - z;
    const float dir = diff >= 0.f ? 1.f : -1.f;
    // Never step past the angle: a fast rotator would otherwise jump over the window in which an
    // angle counts as reached and shake about it for ever.
    const float step = std::min(std::abs(RotateSpeed) * deltaTime(), std::abs(diff));
    target->setAngle(z + dir * step);
}

void Rotate_Around::Obj_FlipFlop_Work(int _index) {
    if (Obj_Flipflop.empty()) return;
    // Hiding the whole list first means that whichever entry was showing before need not be
    // remembered.
    hazards::setActive(*this, "Obj_Flipflop", Obj_Flipflop, false);
    if (_index >= 0 && _index < int(Obj_Flipflop.size())) {
        if (Entity* e = Obj_Flipflop[std::size_t(_index)].get()) e->setActive(true);
    }
}

void Rotate_Around::Obj_Work() {
    hazards::setActive(*this, "Obj_hide", Obj_hide, false);
    hazards::setActive(*this, "Obj_show", Obj_show, true);
}

} // namespace tr
