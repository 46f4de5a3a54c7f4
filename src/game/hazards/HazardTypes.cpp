/*
 * Ties each hazard component class to the name it is registered under, all in one function that
 * writes only to the registry it is given. A new hazard needs its include above and its own line
 * below. The compiler checks the class in the angle brackets but not the string beside it, so a
 * mistyped name still builds.
 */
#include "game/GameTypes.h"

#include "game/hazards/Call_Prefab_AddForce.h"
#include "game/hazards/ChangeColor.h"
#include "game/hazards/Change_Player_Property_Trigger.h"
#include "game/hazards/Change_SoundVolume_Enemy_Player.h"
#include "game/hazards/ChongThut.h"
#include "game/hazards/Delay_Trigger.h"
#include "game/hazards/Destroy.h"
#include "game/hazards/DuoiMuiTen_Trigger.h"
#include "game/hazards/Enemy_drag.h"
#include "game/hazards/Enviroment_showhide_Obj.h"
#include "game/hazards/KillAllBehind.h"
#include "game/hazards/Lookat_Player.h"
#include "game/hazards/MuiTen_Controller.h"
#include "game/hazards/Multi_Flip_Flop.h"
#include "game/hazards/Multi_Meter.h"
#include "game/hazards/Multi_Trigger.h"
#include "game/hazards/Multi_Trigger_flipflop.h"
#include "game/hazards/Multi_Velocity.h"
#include "game/hazards/Rada.h"
#include "game/hazards/Rotate_Around.h"
#include "game/hazards/SpikeRow.h"
#include "game/hazards/Switch_ChongThut_Trigger.h"
#include "game/hazards/ThangMay.h"
#include "game/hazards/ThanhSup_Trigger.h"
#include "game/hazards/killAll.h"
#include "platform/data/Registry.h"

namespace tr {

// Each string here repeats its class name exactly, capitals included: KillAllBehind and killAll
// are two separate types, as are Multi_Trigger and Multi_Trigger_flipflop.
void registerHazardTypes(Registry& r) {
    registerType<Call_Prefab_AddForce>(r, "Call_Prefab_AddForce");
    registerType<Change_Player_Property_Trigger>(r, "Change_Player_Property_Trigger");
    registerType<Change_SoundVolume_Enemy_Player>(r, "Change_SoundVolume_Enemy_Player");
    registerType<ChangeColor>(r, "ChangeColor");
    registerType<ChongThut>(r, "ChongThut");
    registerType<Delay_Trigger>(r, "Delay_Trigger");
    registerType<Destroy>(r, "Destroy");
    registerType<DuoiMuiTen_Trigger>(r, "DuoiMuiTen_Trigger");
    registerType<Enemy_drag>(r, "Enemy_drag");
    registerType<Enviroment_showhide_Obj>(r, "Enviroment_showhide_Obj");
    registerType<KillAllBehind>(r, "KillAllBehind");
    registerType<Lookat_Player>(r, "Lookat_Player");
    // This is the push strip, while DuoiMuiTen_Trigger above is the arrow's tail; despite the
    // similar names, neither class refers to the other. The Multi_ types differ in what sets them
    // off: Multi_Flip_Flop runs on a timer, Multi_Meter on a position and Multi_Trigger on a
    // contact.
    registerType<MuiTen_Controller>(r, "MuiTen_Controller");
    registerType<Multi_Flip_Flop>(r, "Multi_Flip_Flop");
    registerType<Multi_Meter>(r, "Multi_Meter");
    registerType<Multi_Trigger>(r, "Multi_Trigger");
    registerType<Multi_Trigger_flipflop>(r, "Multi_Trigger_flipflop");
    registerType<Multi_Velocity>(r, "Multi_Velocity");
    registerType<Rada>(r, "Rada");
    registerType<Rotate_Around>(r, "Rotate_Around");
    registerType<SpikeRow>(r, "SpikeRow");
    registerType<Switch_ChongThut_Trigger>(r, "Switch_ChongThut_Trigger");
    registerType<ThangMay>(r, "ThangMay");
    registerType<ThanhSup_Trigger>(r, "ThanhSup_Trigger");
    registerType<killAll>(r, "killAll");
}

} // namespace tr
