/*
 * Enters the zombie's body part, its hat and its controller in the given Registry, each under its
 * own class name.
 */
#include "game/GameTypes.h"

#include "game/riders/zombie/Body_Part_JiangShi.h"
#include "game/riders/zombie/Hat.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "platform/data/Registry.h"

namespace tr {

void registerZombieTypes(Registry& r) {
    registerType<Body_Part_JiangShi>(r, "Body_Part_JiangShi");
    registerType<Hat>(r, "Hat");
    registerType<JiangShi_Control>(r, "JiangShi_Control");
}

} // namespace tr
