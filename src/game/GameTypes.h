#pragma once
// The game's component types, registered with the engine's registry once at start. Each folder
// registers its own classes in its own file (one line per class), so that adding a class touches
// only its folder.
namespace tr {

class Registry;

/// Every game type, and the game's answers to what the engine asks of it (the pause target).
/// Throws DuplicateRegistration when a name is given twice.
void registerGameTypes(Registry& r);

void registerLevelTypes(Registry& r);
void registerFrontendTypes(Registry& r);
void registerRiderCommonTypes(Registry& r);
void registerSegwayTypes(Registry& r);
void registerCameraTypes(Registry& r);
void registerAudioTypes(Registry& r);
void registerAdsTypes(Registry& r);
void registerDemoTypes(Registry& r);
void registerHazardTypes(Registry& r);
void registerDadSonTypes(Registry& r);
void registerZombieTypes(Registry& r);
void registerWheelchairTypes(Registry& r);
void registerMotorbikeTypes(Registry& r);

} // namespace tr
