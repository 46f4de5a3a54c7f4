/*
 * Destroys the live entity behind any collider that enters, whatever its tag or layer, logging its
 * path first.
 */
#include "game/hazards/KillAllBehind.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

void KillAllBehind::describe(TypeBuilder<KillAllBehind>&) {}

void KillAllBehind::onTriggerEnter(Collider& other) {
    Entity* e = other.entity();
    if (!e || !e->alive()) return;
    Log::get().info("removed " + e->path());
    e->destroy();
}

} // namespace tr
