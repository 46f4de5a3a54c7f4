/*
 * Enters the components that riders have in common in the registry it is given. The strings are
 * separate from the C++ names, so renaming a class does not change its registered name.
 */
#include "game/GameTypes.h"

#include "game/riders/common/Blood_Create.h"
#include "game/riders/common/Button_Setting.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/common/EffectLifetime.h"
#include "game/riders/common/TouchPanel.h"
#include "platform/data/Registry.h"

namespace tr {

void registerRiderCommonTypes(Registry& r) {
    registerType<Blood_Create>(r, "Blood_Create");
    registerType<Button_Setting>(r, "Button_Setting");
    registerType<CheckForGround>(r, "CheckForGround");
    registerType<EffectLifetime>(r, "EffectLifetime");
    registerType<TouchPanel>(r, "TouchPanel");
}

} // namespace tr
