/*
 * Registers the Segway rider's body part and its controller under the names given here as strings.
 */
#include "game/GameTypes.h"

#include "game/riders/segway/BodyPartController.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/data/Registry.h"

namespace tr {

void registerSegwayTypes(Registry& r) {
    registerType<BodyPartController>(r, "BodyPartController");
    registerType<PlayerController>(r, "PlayerController");
}

} // namespace tr
