/*
 * Schedules the entity's own removal once, at start; a zero or negative lifetime becomes a delay
 * of zero.
 */
#include "game/riders/common/EffectLifetime.h"

#include "platform/core/Entity.h"

namespace tr {

void EffectLifetime::describe(TypeBuilder<EffectLifetime>& t) {
    t.field("lifetime", &EffectLifetime::lifetime);
}

void EffectLifetime::onStart() { entity()->destroy(lifetime > 0.f ? lifetime : 0.f); }

} // namespace tr
