#include "game/GameTypes.h"

#include "game/riders/common/Blood_Create.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/common/EffectLifetime.h"
#include "platform/data/Registry.h"

namespace tr {

void registerRiderCommonTypes(Registry& r) {
    registerType<Blood_Create>(r, "Blood_Create");
    registerType<CheckForGround>(r, "CheckForGround");
    registerType<EffectLifetime>(r, "EffectLifetime");
}

} // namespace tr
