/*
 * Stateless helpers that decide which touching entity counts as a hazard and gather severed pieces
 * under one container.
 */
#include "game/riders/common/BodyPartHits.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace tr {

bool isHitTag(const std::string& tag) {
    return tag == "Enemy" || tag == "Arrow" || tag == "Enemy_Drag" || tag == "Explorer";
}

Entity* hazardThatHit(Collider& other) {
    Entity* e = other.entity();
    // The collider's own entity is asked first, so a tagged child is returned rather than the
    // tagged body it is attached to.
    if (e && isHitTag(e->tag())) return e;
    if (Body* b = other.attachedBody(); b && b->entity() && isHitTag(b->entity()->tag())) return b->entity();
    return nullptr;
}

void moveToContainer(Entity* piece, Entity* container, const char* who) {
    if (!piece) return;
    if (!container) {
        Log::get().warn(std::string(who) + ": no container for severed parts; " + piece->name() + " stays");
        return;
    }
    // A repeated call for the same piece ends here, without a second log line.
    if (piece->parent() == container) return;
    piece->setParent(container);
    Log::get().info(piece->name() + " moved to " + container->name());
}

} // namespace tr
