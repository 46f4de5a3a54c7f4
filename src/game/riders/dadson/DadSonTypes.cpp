/*
 * Enters the father, his body parts, the son and WheelsControl in the registry it is given, under
 * strings that must be kept in step by hand if a class is renamed.
 */
#include "game/GameTypes.h"

#include "game/riders/dadson/BodyPartControll_An.h"
#include "game/riders/dadson/PlayerControll_An.h"
#include "game/riders/dadson/Son_Controll.h"
#include "game/riders/dadson/WheelsControl.h"
#include "platform/data/Registry.h"

namespace tr {

void registerDadSonTypes(Registry& r) {
    registerType<WheelsControl>(r, "WheelsControl");
    registerType<PlayerControll_An>(r, "PlayerControll_An");
    registerType<BodyPartControll_An>(r, "BodyPartControll_An");
    registerType<Son_Controll>(r, "Son_Controll");
}

} // namespace tr
