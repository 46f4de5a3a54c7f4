#include "game/GameTypes.h"

#include "game/riders/motorbike/BikeController.h"
#include "platform/data/Registry.h"

namespace tr {

void registerMotorbikeTypes(Registry& r) { registerType<BikeController>(r, "BikeController"); }

} // namespace tr
