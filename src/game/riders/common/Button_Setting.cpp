/*
 * Passes touch-button events on to whichever rider is in the level. A handler asks rider<T>() for
 * the behaviour it drives, which looks the rider up again if the last one is gone and gives
 * nothing if the type does not fit, so a button without its rider does no more than log a warning.
 * Most handlers keep no state here. The motorbike ones also record what is held in bikeHeld_, and
 * Find_Player presses those controls again on a bike it has just found.
 */
#include "game/riders/common/Button_Setting.h"

#include <string>

#include "game/riders/dadson/WheelsControl.h"
#include "game/riders/motorbike/BikeController.h"
#include "game/riders/segway/PlayerController.h"
#include "game/riders/wheelchair/WheelChair_Control.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tr {

void Button_Setting::describe(TypeBuilder<Button_Setting>& t) {
    // Each string is the name its handler is registered under, so a new button method needs an
    // entry here as well as its declaration. The names passed to rider<T>() are separate copies
    // used for the warning text alone; keep both in step when renaming.
    t.handler("Find_Player", &Button_Setting::Find_Player)
        .handler("btnSegway_Right", &Button_Setting::btnSegway_Right)
        .handler("btnSegway_Left", &Button_Setting::btnSegway_Left)
        .handler("btnSegway_Up", &Button_Setting::btnSegway_Up)
        .handler("btnSegway_keyOff", &Button_Setting::btnSegway_keyOff)
        .handler("btnDadSon_Left", &Button_Setting::btnDadSon_Left)
        .handler("btnDadSon_Stop_Left", &Button_Setting::btnDadSon_Stop_Left)
        .handler("btnDadSon_Right", &Button_Setting::btnDadSon_Right)
        .handler("btnDadSon_Stop_Right", &Button_Setting::btnDadSon_Stop_Right)
        .handler("btnDadSon_Rotate_Left", &Button_Setting::btnDadSon_Rotate_Left)
        .handler("btnDadSon_Rotate_Right", &Button_Setting::btnDadSon_Rotate_Right)
        .handler("btnDadSon_Stop_Rotate", &Button_Setting::btnDadSon_Stop_Rotate)
        .handler("btnDadSon_Jump", &Button_Setting::btnDadSon_Jump)
        .handler("btnDadSon_Wheels_Sound_enable", &Button_Setting::btnDadSon_Wheels_Sound_enable)
        .handler("btnJiangShi_Left", &Button_Setting::btnJiangShi_Left)
        .handler("btnJiangShi_Left_Stop", &Button_Setting::btnJiangShi_Left_Stop)
        .handler("btnJiangShi_Right", &Button_Setting::btnJiangShi_Right)
        .handler("btnJiangShi_Right_Stop", &Button_Setting::btnJiangShi_Right_Stop)
        .handler("btnJiangShi_ShortLeg", &Button_Setting::btnJiangShi_ShortLeg)
        .handler("btnJiangShi_ShortLeg_Stop", &Button_Setting::btnJiangShi_ShortLeg_Stop)
        .handler("btnJiangShi_Rotate_Left", &Button_Setting::btnJiangShi_Rotate_Left)
        .handler("btnJiangShi_Rotate_Right", &Button_Setting::btnJiangShi_Rotate_Right)
        .handler("btnJiangShi_Stop_Rotate", &Button_Setting::btnJiangShi_Stop_Rotate)
        .handler("btnWheelsChair_Left", &Button_Setting::btnWheelsChair_Left)
        .handler("btnWheelsChair_Left_Stop", &Button_Setting::btnWheelsChair_Left_Stop)
        .handler("btnWheelsChair_Right", &Button_Setting::btnWheelsChair_Right)
        .handler("btnWheelsChair_Right_Stop", &Button_Setting::btnWheelsChair_Right_Stop)
        .handler("btnWheelsChair_Rocket", &Button_Setting::btnWheelsChair_Rocket)
        .handler("btnWheelsChair_Rocket_Stop", &Button_Setting::btnWheelsChair_Rocket_Stop)
        .handler("btnWheelsChair_Rotate_Left", &Button_Setting::btnWheelsChair_Rotate_Left)
        .handler("btnWheelsChair_Rotate_Right", &Button_Setting::btnWheelsChair_Rotate_Right)
        .handler("btnWheelsChair_Stop_Rotate", &Button_Setting::btnWheelsChair_Stop_Rotate)
        .handler("btnBike_Throttle", &Button_Setting::btnBike_Throttle)
        .handler("btnBike_Throttle_Stop", &Button_Setting::btnBike_Throttle_Stop)
        .handler("btnBike_Brake", &Button_Setting::btnBike_Brake)
        .handler("btnBike_Brake_Stop", &Button_Setting::btnBike_Brake_Stop)
        .handler("btnBike_LeanBack", &Button_Setting::btnBike_LeanBack)
        .handler("btnBike_LeanBack_Stop", &Button_Setting::btnBike_LeanBack_Stop)
        .handler("btnBike_LeanForward", &Button_Setting::btnBike_LeanForward)
        .handler("btnBike_LeanForward_Stop", &Button_Setting::btnBike_LeanForward_Stop);
}

void Button_Setting::onStart() { Find_Player(); }

// The tag search repeats each frame while there is no rider and stops once one is found. As long
// as PlayerObj still resolves, another entity taking over the tag goes unnoticed here; Find_Player
// has to be called for that, which is why it is a registered handler too.
void Button_Setting::onFrame() {
    // A revive destroys the rider and makes a new one: pick it up from the frame after.
    if (!PlayerObj.get()) Find_Player();
}

void Button_Setting::Find_Player() {
    // Taken before PlayerObj is overwritten, so that a new rider can be told from the same one
    // found again. Once the old rider is gone this is null, and whichever rider is found next
    // counts as new.
    Entity* before = PlayerObj.get();
    Scene* s = scene();
    // Without a scene the reference is cleared, and the function ends at the check below.
    PlayerObj = s ? s->findWithTag("Player") : nullptr;
    Entity* now = PlayerObj.get();
    // A finger still on a bike button never presses it again, so the fresh bike of a revive (or
    // the chosen model put in place) takes it as held, as it takes held keys.
    if (!now || now == before) return;
    // Other riders have no BikeController and get nothing replayed. With throttle and lean back
    // held and the other two free, a fresh bike receives doAccelerate and doLeanBack. The flags
    // themselves stay set, so a further change of bike replays them again until the buttons are
    // released.
    if (auto* b = now->get<BikeController>()) {
        if (bikeHeld_.throttle) b->doAccelerate();
        if (bikeHeld_.brake) b->doBrake();
        if (bikeHeld_.leanBack) b->doLeanBack();
        if (bikeHeld_.leanForward) b->doLeanForward();
    }
}

// Finds the current rider's behaviour of type T for one button event. The result is meant for
// immediate use within the handler, since the rider can be destroyed and replaced later. The
// template is defined in this source file, so it can be used only by the handlers here. T must
// offer kTypeName, which the warning prints.
template <class T>
T* Button_Setting::rider(const char* handler) {
    // The rider may have been replaced earlier in this very frame.
    if (!PlayerObj.get()) Find_Player();
    // Read again after the possible search above, which may have found a new rider or none.
    Entity* p = PlayerObj.get();
    T* b = p ? p->get<T>() : nullptr;
    // Both causes end in one warning with different endings: pressing the brake with nobody tagged
    // "Player" logs "Button_Setting.btnBike_Brake: no rider", while a rider of another kind is
    // named together with the type it lacks.
    if (!b)
        Log::get().warn(std::string("Button_Setting.") + handler + ": " +
                        (p ? "the rider " + p->name() + " has no " + std::string(T::kTypeName)
                           : std::string("no rider")));
    return b;
}

// The scooter rider --------------------------------------------------------------------------------

void Button_Setting::btnSegway_Right() {
    if (auto* c = rider<PlayerController>("btnSegway_Right")) c->keyRight();
}
void Button_Setting::btnSegway_Left() {
    if (auto* c = rider<PlayerController>("btnSegway_Left")) c->keyLeft();
}
void Button_Setting::btnSegway_Up() {
    if (auto* c = rider<PlayerController>("btnSegway_Up")) c->keyJump();
}
void Button_Setting::btnSegway_keyOff() {
    // Shared by both drive buttons: letting go of either stops the scooter.
    if (auto* c = rider<PlayerController>("btnSegway_keyOff")) c->keyOff();
}

// The father and son ---------------------------------------------------------------------------------

void Button_Setting::btnDadSon_Left() {
    if (auto* w = rider<WheelsControl>("btnDadSon_Left")) w->doGoLeft();
}
void Button_Setting::btnDadSon_Stop_Left() {
    // Sends the release of the left direction alone; the right one has its own handler, unlike the
    // scooter's shared keyOff.
    if (auto* w = rider<WheelsControl>("btnDadSon_Stop_Left")) w->stopGoLeft();
}
void Button_Setting::btnDadSon_Right() {
    if (auto* w = rider<WheelsControl>("btnDadSon_Right")) w->doGoRight();
}
void Button_Setting::btnDadSon_Stop_Right() {
    if (auto* w = rider<WheelsControl>("btnDadSon_Stop_Right")) w->stopGoRight();
}
void Button_Setting::btnDadSon_Rotate_Left() {
    if (auto* w = rider<WheelsControl>("btnDadSon_Rotate_Left")) w->doLeanBack();
}
void Button_Setting::btnDadSon_Rotate_Right() {
    if (auto* w = rider<WheelsControl>("btnDadSon_Rotate_Right")) w->doLeanForward();
}
// One release serves both rotate buttons, so letting go of either ends the lean whichever way it
// went.
void Button_Setting::btnDadSon_Stop_Rotate() {
    if (auto* w = rider<WheelsControl>("btnDadSon_Stop_Rotate")) w->stopLean();
}
void Button_Setting::btnDadSon_Jump() {
    // The keyboard's Space hops the bicycle; a thumb needs the same.
    if (auto* w = rider<WheelsControl>("btnDadSon_Jump")) w->doJump();
}
void Button_Setting::btnDadSon_Wheels_Sound_enable(bool flag) {
    // The one handler that is quiet about a level without the pedal-bike drive.
    Entity* p = PlayerObj.get();
    // Reads PlayerObj directly instead of going through rider<T>(), which would warn. It therefore
    // does not search for a replaced rider either: in a frame where the old one is gone and the
    // new one not yet found, the call does nothing.
    if (auto* w = p ? p->get<WheelsControl>() : nullptr) w->Wheels_Sound_enable(flag);
}

// The hopping zombie ---------------------------------------------------------------------------------

void Button_Setting::btnJiangShi_Left() {
    // The zombie is steered by setting its public flags instead of calling do and stop methods.
    // The flag stays true until the matching stop handler clears it, and it lives in the rider, so
    // Find_Player carries nothing over to a new one.
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_Left")) z->goLeft = true;
}
void Button_Setting::btnJiangShi_Left_Stop() {
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_Left_Stop")) z->goLeft = false;
}
void Button_Setting::btnJiangShi_Right() {
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_Right")) z->goRight = true;
}
void Button_Setting::btnJiangShi_Right_Stop() {
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_Right_Stop")) z->goRight = false;
}
void Button_Setting::btnJiangShi_ShortLeg() {
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_ShortLeg")) z->Leg_short = true;
}
void Button_Setting::btnJiangShi_ShortLeg_Stop() {
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_ShortLeg_Stop")) {
        z->Leg_short = false;
        // Releasing this button takes a call besides the flag, unlike the zombie's other buttons;
        // the flag is already false when the call is made.
        z->UnChange_Leg_Leng_Function();
    }
}
void Button_Setting::btnJiangShi_Rotate_Left() {
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_Rotate_Left")) z->leanBack = true;
}
void Button_Setting::btnJiangShi_Rotate_Right() {
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_Rotate_Right")) z->leanForward = true;
}
void Button_Setting::btnJiangShi_Stop_Rotate() {
    // Clears both directions at once, because the two rotate buttons share this release.
    if (auto* z = rider<JiangShi_Control>("btnJiangShi_Stop_Rotate")) z->leanBack = z->leanForward = false;
}

// The rocket wheelchair ------------------------------------------------------------------------------

void Button_Setting::btnWheelsChair_Left() {
    // Driving and leaning the wheelchair go through the same WheelsControl as the bicycle of the
    // father and son. The rocket alone needs WheelChair_Control, so this rider must carry both
    // behaviours for all its buttons to work.
    if (auto* w = rider<WheelsControl>("btnWheelsChair_Left")) w->doGoLeft();
}
void Button_Setting::btnWheelsChair_Left_Stop() {
    if (auto* w = rider<WheelsControl>("btnWheelsChair_Left_Stop")) w->stopGoLeft();
}
void Button_Setting::btnWheelsChair_Right() {
    if (auto* w = rider<WheelsControl>("btnWheelsChair_Right")) w->doGoRight();
}
void Button_Setting::btnWheelsChair_Right_Stop() {
    if (auto* w = rider<WheelsControl>("btnWheelsChair_Right_Stop")) w->stopGoRight();
}
void Button_Setting::btnWheelsChair_Rocket() {
    if (auto* c = rider<WheelChair_Control>("btnWheelsChair_Rocket")) c->doRocket();
}
void Button_Setting::btnWheelsChair_Rocket_Stop() {
    // The rocket is held like the drive buttons: doRocket on the press, stopRocket on the release.
    if (auto* c = rider<WheelChair_Control>("btnWheelsChair_Rocket_Stop")) c->stopRocket();
}
void Button_Setting::btnWheelsChair_Rotate_Left() {
    if (auto* w = rider<WheelsControl>("btnWheelsChair_Rotate_Left")) w->doLeanBack();
}
void Button_Setting::btnWheelsChair_Rotate_Right() {
    if (auto* w = rider<WheelsControl>("btnWheelsChair_Rotate_Right")) w->doLeanForward();
}
void Button_Setting::btnWheelsChair_Stop_Rotate() {
    if (auto* w = rider<WheelsControl>("btnWheelsChair_Stop_Rotate")) w->stopLean();
}

// The motorbike ------------------------------------------------------------------------------------

void Button_Setting::btnBike_Throttle() {
    // Recorded before the rider is looked up, so a press made while there is no bike is kept for
    // the next one. If the lookup itself finds a fresh bike, Find_Player already replays the
    // throttle and the line below calls doAccelerate once more.
    bikeHeld_.throttle = true;
    if (auto* b = rider<BikeController>("btnBike_Throttle")) b->doAccelerate();
}
void Button_Setting::btnBike_Throttle_Stop() {
    // Cleared before the lookup: rider<T>() may run Find_Player, which would otherwise press the
    // released throttle on a fresh bike. The brake and lean handlers below keep the same order for
    // the same reason.
    bikeHeld_.throttle = false;
    if (auto* b = rider<BikeController>("btnBike_Throttle_Stop")) b->stopAccelerate();
}
void Button_Setting::btnBike_Brake() {
    bikeHeld_.brake = true;
    if (auto* b = rider<BikeController>("btnBike_Brake")) b->doBrake();
}
void Button_Setting::btnBike_Brake_Stop() {
    bikeHeld_.brake = false;
    if (auto* b = rider<BikeController>("btnBike_Brake_Stop")) b->stopBrake();
}
void Button_Setting::btnBike_LeanBack() {
    bikeHeld_.leanBack = true;
    if (auto* b = rider<BikeController>("btnBike_LeanBack")) b->doLeanBack();
}
void Button_Setting::btnBike_LeanBack_Stop() {
    bikeHeld_.leanBack = false;
    // Each lean direction has its own release here, so lifting one finger leaves a lean held the
    // other way as it is.
    if (auto* b = rider<BikeController>("btnBike_LeanBack_Stop")) b->stopLeanBack();
}
void Button_Setting::btnBike_LeanForward() {
    bikeHeld_.leanForward = true;
    if (auto* b = rider<BikeController>("btnBike_LeanForward")) b->doLeanForward();
}
void Button_Setting::btnBike_LeanForward_Stop() {
    bikeHeld_.leanForward = false;
    if (auto* b = rider<BikeController>("btnBike_LeanForward_Stop")) b->stopLeanForward();
}

} // namespace tr
