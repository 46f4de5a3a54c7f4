/*
 * Lets the son come loose in three ways, by a broken joint, a hazard's trigger or the BabyOut
 * handler, which all meet in After_Break. Two chained routines follow: after 3 seconds
 * Delay_After_Break has the father cry, unless the game is over, and sets isBreak; 1 second later
 * Ghe_roi releases the seat, which is found through the father's bodyList.
 */
#include "game/riders/dadson/Son_Controll.h"

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/riders/dadson/BodyPartControll_An.h"
#include "game/riders/dadson/PlayerControll_An.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

namespace tr {

void Son_Controll::describe(TypeBuilder<Son_Controll>& t) {
    t.field("Ahh_Clips", &Son_Controll::Ahh_Clips);
    t.handler("BabyOut", &Son_Controll::BabyOut);
}

namespace {
constexpr std::size_t kSeat = 12;
constexpr std::size_t kSonFallsCry = 6;
constexpr float kSeatedMassOut = 5.f;

bool hurtsHim(const std::string& tag) { return tag == "Enemy" || tag == "Explorer" || tag == "Enemy_Drag"; }

// A hurting tag on the collider's entity wins, then one on its attached body's entity, so an
// untagged shape of a tagged hazard still counts.
std::string hitTag(Collider& other) {
    if (Entity* e = other.entity(); e && hurtsHim(e->tag())) return e->tag();
    if (Body* b = other.attachedBody(); b && b->entity() && hurtsHim(b->entity()->tag()))
        return b->entity()->tag();
    return other.entity() ? other.entity()->tag() : std::string();
}

bool gameOver() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->isGameOver;
}

// Reaches direct children only; anything deeper keeps its layer.
void setLayerWithChildren(Entity* e) {
    e->setLayer(0);
    for (std::size_t i = 0; i < e->childCount(); ++i) e->child(i)->setLayer(0);
}
} // namespace

void Son_Controll::holdOff() {
    if (auto* h = entity()->get<HingeJoint>())
        h->setEnabled(false);
    else
        Log::get().warn("Son_Controll: no hinge holds the son on his seat");
}

void Son_Controll::onJointBreak(Joint&) {
    if (isBreak) return;
    Log::get().info("SonControl _ Breaked");
    // The joint has given way by itself, so there is no holdOff here as there is in the other two
    // ways.
    After_Break();
}

void Son_Controll::onTriggerExit(Collider& other) {
    auto it = overlaps_.find(&other);
    if (it != overlaps_.end() && --it->second <= 0) overlaps_.erase(it);
}

void Son_Controll::onTriggerEnter(Collider& other) {
    // Counted before the other tests so that each exit finds its entry. If two of his shapes enter
    // one hazard, the count goes 0 to 1 and then 2, and only the first goes on; once both have
    // left, the entry is erased and a new touch counts again.
    if (overlaps_[&other]++ > 0) return;
    if (isBreak || !hurtsHim(hitTag(other))) return;
    Log::get().info("son die");
    holdOff();
    After_Break();
}

void Son_Controll::onContactEnter(const Collision& c) {
    const bool tire = (c.other && c.other->tag() == "tire") || (c.otherCollider && c.otherCollider->alive() &&
                                                                c.otherCollider->entity()->tag() == "tire");
    if (tire) Sound_Random_Ahh_Clips();
}

void Son_Controll::BabyOut() {
    holdOff();
    After_Break();
}

void Son_Controll::After_Break() {
    Log::get().info("SonControll _ after break");
    Sound_Random_Ahh_Clips();
    startRoutine(Delay_After_Break(3.f));
    if (Body* b = entity()->get<Body>()) {
        b->setMass(kSeatedMassOut);
        b->setGravityScale(1.f);
    } else {
        Log::get().warn("Son_Controll: the son has no body to fall with");
    }
    Baby_ChangeLayer();
}

void Son_Controll::Baby_ChangeLayer() { setLayerWithChildren(entity()); }

Routine Son_Controll::Delay_After_Break(float _timer) {
    co_await wait(_timer);
    entity()->setLayer(0);
    PlayerControll_An* dad = PlayerControll_An::instance.get();
    if (!gameOver()) {
        if (dad)
            dad->cry(kSonFallsCry);
        else
            Log::get().warn("Son_Controll: no father to cry for his son");
    }
    isBreak = true;
    startRoutine(Ghe_roi());
}

Routine Son_Controll::Ghe_roi() {
    co_await wait(1.f);
    PlayerControll_An* dad = PlayerControll_An::instance.get();
    // The seat is entry 12, so the list needs at least 13 entries.
    BodyPartControll_An* seat = dad && dad->bodyList.size() > kSeat ? dad->bodyList[kSeat].get() : nullptr;
    if (!seat) {
        Log::get().warn("Son_Controll: no seat to let fall");
        co_return;
    }
    // The father's joint helpers are private, so the entries are tested here, and a missing joint
    // is passed over without a warning.
    if (!seat->myHingeJoints.empty() && seat->myHingeJoints[0]) seat->myHingeJoints[0]->setEnabled(false);
    if (!seat->mySpringJoints.empty() && seat->mySpringJoints[0]) seat->mySpringJoints[0]->setEnabled(false);
    setLayerWithChildren(seat->entity());
    Log::get().info("seat fell");
}

void Son_Controll::Sound_Random_Ahh_Clips() {
    if (Ahh_Clips.empty()) {
        Log::get().warn("Son_Controll: no cries");
        return;
    }
    // The upper bound is exclusive; an empty list has to return above, since it has no valid index
    // to draw.
    const auto index = std::size_t(Random::get().rangeInt(0, int(Ahh_Clips.size())));
    if (SoundManager* sm = SoundManager::instance.get())
        sm->sound(Ahh_Clips[index]);
    else
        Log::get().warn("Son_Controll: no sound manager to cry through");
}

} // namespace tr
