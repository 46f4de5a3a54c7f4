/*
 * Writes an info line to the log whenever another collider enters or leaves the trigger on this
 * entity.
 */
#include "game/level/TriggerLogger.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

void TriggerLogger::onTriggerEnter(Collider& other) {
    Log::get().info("trigger enter " + other.entity()->name());
}

void TriggerLogger::onTriggerExit(Collider& other) {
    Log::get().info("trigger exit " + other.entity()->name());
}

} // namespace tr
