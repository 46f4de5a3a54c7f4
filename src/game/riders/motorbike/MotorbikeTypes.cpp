/*
 * Enters the motorbike's two component types in the caller's registry, each under its class name
 * as text.
 */
#include "game/GameTypes.h"

#include "game/riders/motorbike/BikeController.h"
#include "game/riders/motorbike/BikeRiderPart.h"
#include "platform/data/Registry.h"

namespace tr {

void registerMotorbikeTypes(Registry& r) {
    registerType<BikeController>(r, "BikeController");
    registerType<BikeRiderPart>(r, "BikeRiderPart");
}

} // namespace tr
