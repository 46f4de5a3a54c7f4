/*
 * Makes the demo's heartbeat component known to the registry by name.
 */
#include "game/GameTypes.h"

#include "game/demo/Heartbeat.h"
#include "platform/data/Registry.h"

namespace tr {

void registerDemoTypes(Registry& r) { registerType<Heartbeat>(r, "Heartbeat"); }

} // namespace tr
