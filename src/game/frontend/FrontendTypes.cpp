/*
 * Registers the nine frontend behaviours with the registry, each under a string equal to its C++
 * class name.
 */
#include "game/GameTypes.h"

#include "game/frontend/BikeGarage.h"
#include "game/frontend/FadingSplashScreen.h"
#include "game/frontend/GoToScene.h"
#include "game/frontend/Level.h"
#include "game/frontend/LevelButtons.h"
#include "game/frontend/LoadingText.h"
#include "game/frontend/MenuSelectManager.h"
#include "game/frontend/ReMote_Constants.h"
#include "game/frontend/SettingsPanel.h"
#include "platform/data/Registry.h"

namespace tr {

// The string is separate from the template argument, so renaming a class leaves its registered
// name as it was until the string is changed too.
void registerFrontendTypes(Registry& r) {
    registerType<BikeGarage>(r, "BikeGarage");
    registerType<FadingSplashScreen>(r, "FadingSplashScreen");
    registerType<GoToScene>(r, "GoToScene");
    registerType<SettingsPanel>(r, "SettingsPanel");
    registerType<Level>(r, "Level");
    registerType<LevelButtons>(r, "LevelButtons");
    registerType<LoadingText>(r, "LoadingText");
    registerType<MenuSelectManager>(r, "MenuSelectManager");
    registerType<ReMote_Constants>(r, "ReMote_Constants");
}

} // namespace tr
