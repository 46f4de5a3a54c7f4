#include "game/GameTypes.h"

#include "game/riders/dadson/WheelsControl.h"
#include "platform/data/Registry.h"

namespace tr {

void registerDadSonTypes(Registry& r) { registerType<WheelsControl>(r, "WheelsControl"); }

} // namespace tr
