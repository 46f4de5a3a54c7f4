#include "game/riders/motorbike/BikeRiderPart.h"

#include "game/Layers.h"
#include "game/level/GameManager.h"
#include "game/riders/motorbike/BikeController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace tr {

void BikeRiderPart::describe(TypeBuilder<BikeRiderPart>& t) { t.field("bike", &BikeRiderPart::bike); }

void BikeRiderPart::onContactEnter(const Collision& c) {
    const Entity* other = c.otherCollider && c.otherCollider->alive() ? c.otherCollider->entity() : c.other;
    if (other && other->layer() == layer::Ground) crash("hit the ground");
}

void BikeRiderPart::onTriggerEnter(Collider& other) {
    // Saws, spikes and blades are trigger areas that the other riders feel through their body
    // parts; a rider on the bike who rides into one must lose as surely as one who lands on his head.
    const Entity* e = other.entity();
    if (e && (e->tag() == "Enemy" || e->tag() == "Explorer")) crash("hit " + e->name());
}

void BikeRiderPart::crash(const std::string& how) {
    BikeController* b = bike.get();
    if (!b) {
        Log::get().warn("BikeRiderPart on " + entity()->path() + ": no bike to crash");
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (b->crashed || (gm && (gm->isVictory || gm->isGameOver))) return;
    Log::get().info("bike crashed: " + entity()->name() + " " + how);
    b->setCrashed(true);
    if (gm)
        gm->Gameover();
    else
        Log::get().warn("BikeRiderPart on " + entity()->path() + ": no game manager to end the level");
}

bool BikeRiderPart::bikeCrashed() const {
    const BikeController* b = bike.get();
    return !b || b->crashed;
}

void BikeRiderPart::onFrame() {
    BikeController* b = bike.get();
    if (!b || b->levelFinished) return;
    if (GameManager* gm = GameManager::instance.get(); gm && gm->isVictory) b->stopSounds();
}

} // namespace tr
