#include "game/GameTypes.h"

#include "platform/data/Registry.h"
#include "platform/window/PauseControl.h"

namespace tr {

void registerGameTypes(Registry& r) {
    registerLevelTypes(r);
    registerFrontendTypes(r);
    registerRiderCommonTypes(r);
    registerSegwayTypes(r);
    registerCameraTypes(r);
    registerAudioTypes(r);
    registerAdsTypes(r);
    registerDemoTypes(r);
    registerHazardTypes(r);
    registerDadSonTypes(r);
    registerZombieTypes(r);
    registerWheelchairTypes(r);
    registerMotorbikeTypes(r);

    // Escape and a lost window focus show the menu manager's pause panel.
    PauseControl::setTarget("MenuManager", "OnClick_Show_Hide_Panel_Pause");
}

} // namespace tr
