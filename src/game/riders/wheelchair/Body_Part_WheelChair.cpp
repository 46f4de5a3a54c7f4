/*
 * Turns physics contacts on one of the man's parts into calls on the single wheelchair controller,
 * which is found through its static instance. Trigger contacts are sorted by the hazard's tag,
 * while a solid contact counts only for the head against the ground layer. The controller in turn
 * calls Cut_Out, which shows the wounds at once and leaves moving the part itself to a delayed
 * routine.
 */
#include "game/riders/wheelchair/Body_Part_WheelChair.h"

#include "game/riders/common/BodyPartHits.h"
#include <glm/geometric.hpp>

#include "game/Layers.h"
#include "game/level/GameManager.h"
#include "game/riders/wheelchair/WheelChairPart.h"
#include "game/riders/wheelchair/WheelChair_Control.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

namespace tr {

void Body_Part_WheelChair::describe(TypeBuilder<Body_Part_WheelChair>& t) {
    t.field("ID", &Body_Part_WheelChair::ID)
        .field("objShows", &Body_Part_WheelChair::objShows)
        .field("objShows_out", &Body_Part_WheelChair::objShows_out)
        .field("myHingeJoints", &Body_Part_WheelChair::myHingeJoints)
        .field("mySpringJoints", &Body_Part_WheelChair::mySpringJoints);
    t.handler("Cut_Out", &Body_Part_WheelChair::Cut_Out);
}

namespace {

WheelChair_Control* rider(const char* why) {
    WheelChair_Control* wc = WheelChair_Control::instance.get();
    if (!wc) Log::get().warn(std::string("Body_Part_WheelChair: no wheelchair rider to ") + why);
    return wc;
}

Entity* holder() {
    WheelChair_Control* wc = WheelChair_Control::instance.get();
    return wc ? wc->Body_out.get() : nullptr;
}

} // namespace

void Body_Part_WheelChair::onTriggerEnter(Collider& other) {
    Entity* hit = hazardThatHit(other);
    if (!hit) return;
    const std::string tag = hit->tag();
    if (!isHitTag(tag)) return;

    auto bleed = [this] {
        if (GameManager* gm = GameManager::instance.get())
            gm->ShowBlood_Created(entity()->position());
        else
            Log::get().warn("Body_Part_WheelChair: no game manager to spill blood");
    };

    // Blood is spilled before the controller is asked, so a cut bleeds even when the controller
    // ignores it because the game is over.
    if (tag == "Enemy") {
        bleed();
        if (WheelChair_Control* wc = rider("report a cut")) wc->TouchEnemy_NoBloods(ID);
        Log::get().info("body part: trigger enter ID = " + std::to_string(ID));
    } else if (tag == "Arrow") {
        // Retagged first, so the same arrow touching a second part is not counted again.
        hit->setTag("Untagged");
        if (WheelChair_Control* wc = rider("report an arrow")) wc->TouchArrow_NoBloods(ID);
    } else if (tag == "Enemy_Drag") {
        bleed();
        // Ghim_EnemyDrag sets isGhim first, so when several parts are grabbed each one bleeds but
        // the man is pinned once.
        if (WheelChair_Control* wc = rider("report a grab"); wc && !wc->isGhim) wc->Ghim_EnemyDrag();
    } else if (tag == "Explorer") {
        bleed();
        if (WheelChair_Control* wc = rider("report an explosion")) wc->TouchEnemy_NoBloods(ID);
    }
}

void Body_Part_WheelChair::onContactEnter(const Collision& c) {
    // Only the length of the velocity is passed on, so the direction of the fall does not matter:
    // 18 across and 24 down give 30, which the controller still lets him survive.
    if (ID != wheelchair::kHead || !c.other || c.other->layer() != layer::Ground) return;
    if (WheelChair_Control* wc = rider("report a fall on the head"))
        wc->CheckCollision_To_Ground(glm::length(c.relativeVelocity));
}

// The flag is set before anything else and is not cleared here, so a second call does nothing. No
// joint is touched: whoever calls this must also disable the hinge that holds the part.
void Body_Part_WheelChair::Cut_Out() {
    if (isCutted) return;
    isCutted = true;
    for (auto& e : objShows)
        if (e) e->setActive(true);
    Entity* out = holder();
    for (auto& e : objShows_out) {
        if (!e) continue;
        e->setActive(true);
        moveToContainer(e.get(), out, "Body_Part_WheelChair");
    }
    startRoutine(Get_Out());
}

// Until the wait ends the part keeps its parent and its layer. The holder is looked up only
// afterwards, so it is the one that exists at that moment.
Routine Body_Part_WheelChair::Get_Out() {
    co_await wait(2.f);
    moveToContainer(entity(), holder(), "Body_Part_WheelChair");
    entity()->setLayer(layer::Default);
}

} // namespace tr
