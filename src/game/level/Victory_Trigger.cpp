#include "game/level/Victory_Trigger.h"

#include "game/Layers.h"
#include "game/level/GameManager.h"
#include "game/riders/motorbike/BikeRiderPart.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

void Victory_Trigger::onTriggerEnter(Collider& other) {
    if (!other.entity() || other.entity()->layer() != layer::RiderParts) return;
    // A ragdoll rider's part that slides in after his death still wins, but a crashed motorbike
    // is the end of that ride: only the fresh bike of a revive may finish it.
    if (const auto* part = other.entity()->get<BikeRiderPart>(); part && part->bikeCrashed()) {
        Log::get().info("Victory_Trigger: a crashed bike does not win");
        return;
    }
    if (auto* gm = GameManager::instance.get())
        gm->Victory();
    else
        Log::get().warn("Victory_Trigger: no game manager to declare the victory");
}

} // namespace tr
