/*
 * Applies a set of scene changes when a matching collider enters or leaves: entities, sprites,
 * sounds and colliders are switched, an animation and a camera shake may start, and bodies are
 * added and tuned. Both contact handlers filter by direction and by collider, then call Go, which
 * is also registered as a handler and so can run without a contact. Everything happens within that
 * one call except the hinge change, which waits in a coroutine.
 */
#include "game/hazards/Multi_Trigger.h"

#include "game/camera/ShakeCamera.h"
#include "game/hazards/HazardLists.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/Sprite.h"

namespace tr {

void Multi_Trigger::describe(TypeBuilder<Multi_Trigger>& t) {
    t.field("isTriggerExit", &Multi_Trigger::isTriggerExit)
        .field("isTouch_one_time", &Multi_Trigger::isTouch_one_time)
        .field("strTag_Collider", &Multi_Trigger::strTag_Collider)
        .field("Layer_Collider", &Multi_Trigger::Layer_Collider)
        .field("Obj_hide", &Multi_Trigger::Obj_hide)
        .field("Obj_show", &Multi_Trigger::Obj_show)
        .field("Spr_Hide", &Multi_Trigger::Spr_Hide)
        .field("Spr_Show", &Multi_Trigger::Spr_Show)
        .field("Aus_Enable", &Multi_Trigger::Aus_Enable)
        .field("Aus_Disable", &Multi_Trigger::Aus_Disable)
        .field("ani_To_Play", &Multi_Trigger::ani_To_Play)
        .field("ani_Clip_To_Play", &Multi_Trigger::ani_Clip_To_Play)
        .field("isShake_Camera", &Multi_Trigger::isShake_Camera)
        .field("myHingeJoints", &Multi_Trigger::myHingeJoints)
        .field("myHingeJoint_Timer", &Multi_Trigger::myHingeJoint_Timer)
        .field("isHingeEnable", &Multi_Trigger::isHingeEnable)
        .field("ColliderShow", &Multi_Trigger::ColliderShow)
        .field("ColliderHide", &Multi_Trigger::ColliderHide)
        .field("obj_Add_Rigid", &Multi_Trigger::obj_Add_Rigid)
        .field("Rigid_Mass", &Multi_Trigger::Rigid_Mass)
        .field("Rigid_Gravity", &Multi_Trigger::Rigid_Gravity);
    t.handler("Go", &Multi_Trigger::Go);
    t.check([](const Multi_Trigger& m) {
        using hazards::noEmptyEntry;
        std::string lengths;
        // Masses and gravity scales are matched to entities by index, so each list must be at
        // least as long as obj_Add_Rigid; extra values are ignored.
        if (m.Rigid_Mass.size() < m.obj_Add_Rigid.size() || m.Rigid_Gravity.size() < m.obj_Add_Rigid.size())
            lengths = "Rigid_Mass and Rigid_Gravity need a value for each of the " +
                      std::to_string(m.obj_Add_Rigid.size()) + " entities of obj_Add_Rigid";
        std::string animation;
        if (m.ani_To_Play && !m.ani_To_Play->get<Animator>())
            animation = "ani_To_Play: " + m.ani_To_Play->path() + " has no Animator";
        else if (Animator* a = m.ani_To_Play ? m.ani_To_Play->get<Animator>() : nullptr;
                 a && !a->findState(m.ani_Clip_To_Play))
            animation =
                "ani_Clip_To_Play: no state \"" + m.ani_Clip_To_Play + "\" on " + m.ani_To_Play->path();
        // Just one problem is returned, in this order: list lengths, then animation, then empty
        // entries.
        return hazards::firstProblem(
            {lengths, animation, noEmptyEntry("Obj_hide", m.Obj_hide), noEmptyEntry("Obj_show", m.Obj_show),
             noEmptyEntry("Spr_Hide", m.Spr_Hide), noEmptyEntry("Spr_Show", m.Spr_Show),
             noEmptyEntry("Aus_Enable", m.Aus_Enable), noEmptyEntry("Aus_Disable", m.Aus_Disable),
             noEmptyEntry("myHingeJoints", m.myHingeJoints), noEmptyEntry("ColliderShow", m.ColliderShow),
             noEmptyEntry("ColliderHide", m.ColliderHide), noEmptyEntry("obj_Add_Rigid", m.obj_Add_Rigid)});
    });
}

bool Multi_Trigger::qualifies(const Collider& other) const {
    const Entity* e = other.entity();
    // Layer or tag is enough on its own: an entity on Layer_Collider qualifies whatever its tag,
    // and one tagged strTag_Collider qualifies on any layer.
    return e && (e->layer() == Layer_Collider || e->tag() == strTag_Collider);
}

void Multi_Trigger::onTriggerEnter(Collider& other) {
    // isTriggerExit selects one direction: a trigger set to fire on leaving ignores entering, and
    // the other way round.
    if (isTriggerExit) return;
    if (qualifies(other)) Go();
}

void Multi_Trigger::onTriggerExit(Collider& other) {
    if (!isTriggerExit) return;
    if (qualifies(other)) Go();
}

void Multi_Trigger::Go() {
    // The guard sits here and not in the contact handlers, so it covers handler calls too. With
    // isTouch_one_time off, each call applies everything again.
    if (isTouch_one_time) {
        if (isTouched) return;
        isTouched = true;
    }
    // Order decides for an item named in both lists of a pair: entities and sprites are hidden
    // first and end up shown, while sounds and colliders are enabled first and end up disabled.
    hazards::setActive(*this, "Obj_hide", Obj_hide, false);
    hazards::setActive(*this, "Obj_show", Obj_show, true);
    hazards::setEnabled(*this, "Spr_Hide", Spr_Hide, false);
    hazards::setEnabled(*this, "Spr_Show", Spr_Show, true);
    hazards::setEnabled(*this, "Aus_Enable", Aus_Enable, true);
    hazards::setEnabled(*this, "Aus_Disable", Aus_Disable, false);
    if (Entity* animated = ani_To_Play.get()) {
        if (Animator* a = animated->get<Animator>())
            a->play(ani_Clip_To_Play);
        else
            Log::get().warn("Multi_Trigger on " + entity()->path() + ": " + animated->path() +
                            " has no Animator");
    }
    if (isShake_Camera) {
        if (ShakeCamera* shake = ShakeCamera::instance.get())
            shake->DoShake();
        else
            Log::get().warn("Multi_Trigger on " + entity()->path() + ": no camera shake in the scene");
    }
    // The flag and delay are passed by value, so changing the fields during the wait does not
    // affect a routine already started.
    if (!myHingeJoints.empty()) startRoutine(HingeEnable(isHingeEnable, myHingeJoint_Timer));
    hazards::setEnabled(*this, "ColliderShow", ColliderShow, true);
    hazards::setEnabled(*this, "ColliderHide", ColliderHide, false);
    if (obj_Add_Rigid.empty()) return;
    for (auto& ref : obj_Add_Rigid)
        if (Entity* e = ref.get(); e && !e->get<Body>()) e->add<Body>();
    for (std::size_t i = 0; i < obj_Add_Rigid.size(); ++i) {
        Entity* e = obj_Add_Rigid[i].get();
        if (!e) {
            hazards::warnGone(*this, "obj_Add_Rigid", i);
            continue;
        }
        Body* body = e->get<Body>();
        if (!body) continue;
        // A mass of 0 or less leaves the body's mass alone, but any gravity scale is applied, 0
        // included. With masses {2, 0} and scales {1, 0}, entity 0 gets mass 2 and scale 1, while
        // entity 1 keeps its mass and gets scale 0.
        if (i < Rigid_Mass.size() && Rigid_Mass[i] > 0.f) body->setMass(Rigid_Mass[i]);
        if (i < Rigid_Gravity.size()) body->setGravityScale(Rigid_Gravity[i]);
    }
}

Routine Multi_Trigger::HingeEnable(bool _enable, float _timer) {
    co_await wait(_timer);
    // The joints are looked up after the wait, so one destroyed in the meantime is skipped with a
    // warning.
    hazards::setEnabled(*this, "myHingeJoints", myHingeJoints, _enable);
}

} // namespace tr
