/*
 * Registers the wheelchair's controller and its body part type, each under its own class name.
 */
#include "game/GameTypes.h"

#include "game/riders/wheelchair/Body_Part_WheelChair.h"
#include "game/riders/wheelchair/WheelChair_Control.h"
#include "platform/data/Registry.h"

namespace tr {

void registerWheelchairTypes(Registry& r) {
    registerType<WheelChair_Control>(r, "WheelChair_Control");
    registerType<Body_Part_WheelChair>(r, "Body_Part_WheelChair");
}

} // namespace tr
