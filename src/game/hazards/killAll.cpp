#include "game/hazards/killAll.h"

#include "game/level/GameManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

namespace {

bool holdsRider(Entity* e) {
    if (e->tag() == "Player") return true;
    for (std::size_t i = 0; i < e->childCount(); ++i)
        if (Entity* c = e->child(i); c && c->alive() && holdsRider(c)) return true;
    return false;
}

} // namespace

void killAll::describe(TypeBuilder<killAll>&) {}

Entity* killAll::treeToRemove(Entity* e) {
    // The containers of severed parts (tagged "Finish") outlive what they hold: the riders and the
    // revive look them up by tag, so a falling hand must not take the container with it.
    Entity* top = e;
    for (Entity* p = e->parent(); p; p = p->parent()) {
        if (p->tag() == "Finish") return top;
        top = p;
    }
    return top;
}

void killAll::onTriggerEnter(Collider& other) {
    Entity* e = other.entity();
    if (!e || !e->alive()) return;
    Log::get().info(e->name());
    Entity* doomed = treeToRemove(e);
    if (!doomed->alive()) return;
    // Without the loss a level whose rider was removed would run on with nobody to play it.
    const bool rider = holdsRider(doomed);
    doomed->destroy();
    if (!rider) return;
    if (GameManager* gm = GameManager::instance.get())
        gm->Gameover();
    else
        Log::get().warn("killAll: no game manager to end the level");
}

} // namespace tr
