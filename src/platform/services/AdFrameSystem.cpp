/*
 * Passes each frame's unscaled time to the ad service during input.
 */
#include "platform/services/AdFrameSystem.h"

#include "platform/services/Services.h"

namespace tr {

void AdFrameSystem::input(Engine& engine) {
    Services::ads().update(&engine, engine.time().unscaledDeltaTime);
}

} // namespace tr
