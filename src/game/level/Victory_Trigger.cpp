#include "game/level/Victory_Trigger.h"

#include "game/Layers.h"
#include "game/level/GameManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

void Victory_Trigger::onTriggerEnter(Collider& other) {
    if (!other.entity() || other.entity()->layer() != layer::RiderParts) return;
    if (auto* gm = GameManager::instance.get())
        gm->Victory();
    else
        Log::get().warn("Victory_Trigger: no game manager to declare the victory");
}

} // namespace tr
