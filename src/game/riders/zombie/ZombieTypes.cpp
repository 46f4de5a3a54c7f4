#include "game/GameTypes.h"

#include "platform/data/Registry.h"

namespace tr {

// One line per class of this folder: registerType<Class>(r, "Class");
void registerZombieTypes([[maybe_unused]] Registry& r) {}

} // namespace tr
