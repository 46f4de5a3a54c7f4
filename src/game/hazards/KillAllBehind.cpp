#include "game/hazards/KillAllBehind.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace tr {

void KillAllBehind::describe(TypeBuilder<KillAllBehind>&) {}

void KillAllBehind::onTriggerEnter(Collider& other) {
    if (Entity* e = other.entity(); e && e->alive()) e->destroy();
}

} // namespace tr
