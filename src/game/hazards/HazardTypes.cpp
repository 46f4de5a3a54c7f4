#include "game/GameTypes.h"

#include "game/hazards/SpikeRow.h"
#include "platform/data/Registry.h"

namespace tr {

void registerHazardTypes(Registry& r) { registerType<SpikeRow>(r, "SpikeRow"); }

} // namespace tr
