/*
 * Starts a set of delayed actions whenever a rider part enters the trigger. Each action is a
 * routine that waits for its own delay and then acts, so they run side by side and in the order of
 * their delays. The push and the sound read isTriggerEnable after the wait and can still be called
 * off by then; the animation, the showing and hiding and the body changes go ahead regardless.
 */
#include "game/hazards/Delay_Trigger.h"

#include <glm/geometric.hpp>

#include "game/Layers.h"
#include "game/hazards/HazardLists.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace tr {

namespace {

bool riderPart(const Collider& other) {
    return other.entity() && other.entity()->layer() == layer::RiderParts;
}
} // namespace

void Delay_Trigger::describe(TypeBuilder<Delay_Trigger>& t) {
    t.field("Ani_To_Play", &Delay_Trigger::Ani_To_Play)
        .field("ani_Clip_To_Play", &Delay_Trigger::ani_Clip_To_Play)
        .field("ani_delay_time", &Delay_Trigger::ani_delay_time)
        .field("Direct_To_Push", &Delay_Trigger::Direct_To_Push)
        .field("Force_To_Push", &Delay_Trigger::Force_To_Push)
        .field("Force_delay_time", &Delay_Trigger::Force_delay_time)
        .field("Au_To_Play", &Delay_Trigger::Au_To_Play)
        .field("Au_delay_time", &Delay_Trigger::Au_delay_time)
        .field("obj_Show", &Delay_Trigger::obj_Show)
        .field("obj_Hide", &Delay_Trigger::obj_Hide)
        .field("obj_Show_Hide_delay_time", &Delay_Trigger::obj_Show_Hide_delay_time)
        .field("obj_add_Rig", &Delay_Trigger::obj_add_Rig)
        .field("obj_Remove_Rig", &Delay_Trigger::obj_Remove_Rig)
        .field("Rig_add_remove_delay_time", &Delay_Trigger::Rig_add_remove_delay_time);
    t.check([](const Delay_Trigger& d) {
        using hazards::noEmptyEntry;
        std::string push;
        // A direction of zero length cannot be scaled to the wanted force, so it is refused as
        // soon as a force is set.
        if (d.Force_To_Push != 0.f && glm::length(d.Direct_To_Push) == 0.f)
            push = "Direct_To_Push must not be [0, 0, 0] while Force_To_Push is not 0";
        std::string animation;
        if (d.Ani_To_Play && !d.Ani_To_Play->get<Animator>())
            animation = "Ani_To_Play: " + d.Ani_To_Play->path() + " has no Animator";
        return hazards::firstProblem(
            {push, animation, noEmptyEntry("obj_Show", d.obj_Show), noEmptyEntry("obj_Hide", d.obj_Hide),
             noEmptyEntry("obj_add_Rig", d.obj_add_Rig), noEmptyEntry("obj_Remove_Rig", d.obj_Remove_Rig)});
    });
}

void Delay_Trigger::onTriggerEnter(Collider& other) {
    if (!riderPart(other)) return;
    isTriggerEnable = true;
    ++TriggerCount;
    // Each entering part starts its own set of routines: three parts entering with Force_To_Push
    // at 10 start three pushes of 10, not one.
    if (Ani_To_Play) startRoutine(Delay_Animaton(ani_delay_time));
    if (Force_To_Push != 0.f) startRoutine(Delay_Push(Force_delay_time));
    if (Au_To_Play) startRoutine(Delay_Sound(Au_delay_time));
    // Started without a test, unlike the three above, because empty lists simply leave these
    // routines nothing to do.
    startRoutine(Delay_Show_Hide_obj(obj_Show_Hide_delay_time));
    startRoutine(Delay_Add_Remove_Body(Rig_add_remove_delay_time));
}

void Delay_Trigger::onTriggerExit(Collider& other) {
    if (!riderPart(other)) return;
    --TriggerCount;
    if (TriggerCount >= 1) {
        isTriggerEnable = false;
        if (SoundSource* s = Au_To_Play.get()) s->setEnabled(false);
    }
}

Routine Delay_Trigger::Delay_Animaton(float _timer) {
    co_await wait(_timer);
    // Looked up after the wait and not before, since the entity may be gone by the time the delay
    // is over.
    Entity* animated = Ani_To_Play.get();
    Animator* a = animated ? animated->get<Animator>() : nullptr;
    if (a)
        a->play(ani_Clip_To_Play);
    else
        Log::get().warn("Delay_Trigger on " + entity()->path() + ": nothing to animate");
}

Routine Delay_Trigger::Delay_Push(float _timer) {
    co_await wait(_timer);
    // Must be tested after the wait, as the flag can change while the routine is sleeping.
    if (!isTriggerEnable) co_return;
    Entity* player = engineRef().findWithTag("Player");
    Body* body = player ? player->get<Body>() : nullptr;
    if (!body) {
        Log::get().warn("Delay_Trigger on " + entity()->path() + ": no rider body to push");
        co_return;
    }
    const float len = glm::length(Direct_To_Push);
    if (len == 0.f) co_return;
    // Direct_To_Push gives only the direction and Force_To_Push the strength: (0, 2, 0) with 50
    // pushes with (0, 50). The z part counts towards the length but is dropped from the push.
    const glm::vec3 force = Direct_To_Push / len * Force_To_Push;
    body->addForce({force.x, force.y});
}

Routine Delay_Trigger::Delay_Sound(float _timer) {
    co_await wait(_timer);
    if (!isTriggerEnable) co_return;
    // The sound is switched on through its enabled state, the same state that onTriggerExit
    // switches off.
    if (SoundSource* s = Au_To_Play.get()) s->setEnabled(true);
}

Routine Delay_Trigger::Delay_Show_Hide_obj(float _timer) {
    co_await wait(_timer);
    hazards::setActive(*this, "obj_Show", obj_Show, true);
    hazards::setActive(*this, "obj_Hide", obj_Hide, false);
}

Routine Delay_Trigger::Delay_Add_Remove_Body(float _timer) {
    co_await wait(_timer);
    // Bodies are added before any are removed, so an entity in both lists ends up without one. One
    // that already has a Body keeps it, which also covers the repeat runs started by further
    // parts.
    for (std::size_t i = 0; i < obj_add_Rig.size(); ++i) {
        Entity* e = obj_add_Rig[i].get();
        if (!e)
            hazards::warnGone(*this, "obj_add_Rig", i);
        else if (!e->get<Body>())
            e->add<Body>();
    }
    for (std::size_t i = 0; i < obj_Remove_Rig.size(); ++i) {
        Entity* e = obj_Remove_Rig[i].get();
        if (!e)
            hazards::warnGone(*this, "obj_Remove_Rig", i);
        else if (Body* b = e->get<Body>())
            e->removeComponent(b);
    }
}

} // namespace tr
