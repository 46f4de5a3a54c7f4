#include "game/GameTypes.h"

#include "game/Layers.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsWorld.h"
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

    // A starting rule of every scene rather than one set when a level starts: set later, every
    // collider on the layers it names would be filtered again.
    PhysicsWorld::Settings& physics = PhysicsWorld::defaults();
    for (int l = 0; l < 32; ++l)
        if (l != layer::RiderParts) physics.setLayerCollision(layer::RiderZones, l, false);
}

} // namespace tr
