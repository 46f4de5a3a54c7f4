/*
 * Enters the level's behaviours in the registry, each under a string equal to its class name, and
 * adds the check for level scenes.
 */
#include "game/GameTypes.h"

#include "game/level/GameManager.h"
#include "game/level/LevelKeys.h"
#include "game/level/LevelRules.h"
#include "game/level/LevelTimer.h"
#include "game/level/MenuManager.h"
#include "game/level/Revive_Manager.h"
#include "game/level/Revive_Pos_Control.h"
#include "game/level/RiderTrace.h"
#include "game/level/TriggerLogger.h"
#include "game/level/Victory_Trigger.h"
#include "platform/data/Registry.h"

namespace tr {

void registerLevelTypes(Registry& r) {
    registerType<GameManager>(r, "GameManager");
    registerType<MenuManager>(r, "MenuManager");
    registerType<Revive_Manager>(r, "Revive_Manager");
    registerType<Revive_Pos_Control>(r, "Revive_Pos_Control");
    registerType<TriggerLogger>(r, "TriggerLogger");
    registerType<Victory_Trigger>(r, "Victory_Trigger");
    registerType<RiderTrace>(r, "RiderTrace");
    registerType<LevelTimer>(r, "LevelTimer");
    registerType<LevelKeys>(r, "LevelKeys");
    // This is a plain function rather than a type; it returns early for scenes whose names are not
    // a level's, so other scenes pass through it without errors.
    r.addSceneCheck(checkLevelScene);
}

} // namespace tr
