/*
 * Sorts trigger contacts on one of the zombie's parts by the hazard's tag and passes them to the
 * single controller, found through its static instance. Enemy hits pass through a lock that lives
 * on the controller and is shared by the parts; arrows, grabs and explosions do not ask it. Coming
 * off happens in two stages: the pieces are shown at once, and a routine moves the part itself
 * later.
 */
#include "game/riders/zombie/Body_Part_JiangShi.h"

#include "game/Layers.h"
#include "game/level/GameManager.h"
#include "game/riders/common/BodyPartHits.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

namespace tr {

void Body_Part_JiangShi::describe(TypeBuilder<Body_Part_JiangShi>& t) {
    t.field("ID", &Body_Part_JiangShi::ID)
        .field("objShows", &Body_Part_JiangShi::objShows)
        .field("objShows_out", &Body_Part_JiangShi::objShows_out)
        .field("myHingeJoints", &Body_Part_JiangShi::myHingeJoints)
        .field("mySpringJoints", &Body_Part_JiangShi::mySpringJoints)
        .field("myDistanceJoints", &Body_Part_JiangShi::myDistanceJoints);
    t.handler("Cut_Out", &Body_Part_JiangShi::Cut_Out);
}

namespace {

JiangShi_Control* zombieRider(const char* why) {
    JiangShi_Control* c = JiangShi_Control::instance.get();
    if (!c) Log::get().warn(std::string("Body_Part_JiangShi: no zombie to ") + why);
    return c;
}

} // namespace

void Body_Part_JiangShi::onTriggerEnter(Collider& other) {
    Entity* hit = hazardThatHit(other);
    if (!hit) return;
    const std::string tag = hit->tag();

    auto bleed = [this] {
        if (GameManager* gm = GameManager::instance.get())
            gm->ShowBlood_Created(entity()->position());
        else
            Log::get().warn("Body_Part_JiangShi: no game manager to spill blood");
    };

    if (tag == "Enemy") {
        JiangShi_Control* c = zombieRider("report a hit");
        // All three tests come before the blood, so an enemy touching a locked zombie or a part
        // already cut off leaves no trace at all.
        if (!c || !c->isTouchEnemy_Enable || isCutted) return;
        // One lock for the whole zombie: every part ignores enemies until it reopens.
        c->isTouchEnemy_Enable = false;
        // The routine belongs to the controller but is started on this part.
        startRoutine(c->Set_isTouchEnemy_Enable());
        bleed();
        c->TouchEnemy_NoBloods(ID);
    } else if (tag == "Arrow") {
        JiangShi_Control* c = zombieRider("report an arrow");
        if (!c) return;
        // Retagged first, so the same arrow touching a second part is not counted again.
        hit->setTag("Untagged");
        c->TouchArrow_NoBloods(ID);
    } else if (tag == "Enemy_Drag") {
        // Each grab bleeds, but only the first is passed on, as long as the controller's isGhim is
        // still false.
        bleed();
        JiangShi_Control* c = zombieRider("report a grab");
        if (c && !c->isGhim) c->Ghim_EnemyDrag();
    } else if (tag == "Explorer") {
        bleed();
        if (JiangShi_Control* c = zombieRider("report an explosion")) c->TouchEnemy_NoBloods(ID);
    }
}

// The flag makes a second call harmless: without it the pieces would be moved again and a second
// Get_Out started. The joints are left alone, so letting go of them is up to the caller.
void Body_Part_JiangShi::Cut_Out() {
    if (isCutted) return;
    isCutted = true;
    JiangShi_Control* c = JiangShi_Control::instance.get();
    Entity* out = c ? c->Body_out.get() : nullptr;
    for (auto& e : objShows)
        if (e) e->setActive(true);
    for (auto& e : objShows_out) {
        if (!e) continue;
        e->setActive(true);
        moveToContainer(e.get(), out, "Body_Part_JiangShi");
    }
    startRoutine(Get_Out());
}

Routine Body_Part_JiangShi::Get_Out() {
    // May run as the controller's routine: notice if this part went first.
    Ref<Body_Part_JiangShi> self(this);
    co_await wait(2.f);
    if (!self) co_return;
    // After the wait everything is reached through self, because the part may have been destroyed
    // meanwhile. The controller is looked up again for the same reason, and a null holder is
    // passed on if it has gone.
    JiangShi_Control* c = JiangShi_Control::instance.get();
    moveToContainer(self->entity(), c ? c->Body_out.get() : nullptr, "Body_Part_JiangShi");
    self->entity()->setLayer(layer::Default);
}

} // namespace tr
