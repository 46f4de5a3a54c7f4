// What hazards do to the hopping zombie: one cut or blast kills it, arrows are counted until one
// too many, a dragging enemy pins it. Dying leaves it limp, never in pieces.
#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/riders/zombie/Body_Part_JiangShi.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "game/riders/zombie/ZombiePart.h"
#include "platform/core/Log.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SliderJoint.h"
#include "platform/physics/SpringJoint.h"

namespace tr {

using namespace zombie;

// A clip list that is too short costs only a warning, as does a missing sound manager; the caller
// carries on either way.
void JiangShi_Control::cry(std::size_t index) {
    if (index >= Ahh_Clips.size()) {
        Log::get().warn("JiangShi_Control: no cry " + std::to_string(index));
        return;
    }
    if (SoundManager* sm = SoundManager::instance.get())
        sm->sound(Ahh_Clips[index]);
    else
        Log::get().warn("JiangShi_Control: no sound manager to cry through");
}

// The part that was hit makes no difference. Once gameOver() holds the call does nothing, so later
// hits do not repeat the limpness, the stain and the cry.
void JiangShi_Control::TouchEnemy_NoBloods(int /*_id*/) {
    if (gameOver()) return;
    Log::get().info("body break");
    Get_Man_Alone();
    if (Total_Blood_Effect)
        Total_Blood_Effect->setActive(true);
    else
        Log::get().warn("JiangShi_Control: no blood stain to show");
    cry(3);
    callGameover();
}

// A head hit counts double, and the count must exceed ArrowToDie. With the default 5, five body
// arrows leave the zombie alive and the sixth kills it, while three head arrows make 6 and kill
// too. Once the game is over arrows still add to the count but do nothing else.
void JiangShi_Control::TouchArrow_NoBloods(int _id) {
    ArrowCount += _id == kHead ? 2 : 1;
    if (ArrowCount > ArrowToDie && !gameOver()) {
        cry(3);
        Log::get().info("Arrow killed me");
        if (Body_Part_JiangShi* head = part(kHead)) {
            if (GameManager* gm = GameManager::instance.get())
                gm->ShowBlood_Created(head->entity()->position());
            else
                Log::get().warn("JiangShi_Control: no game manager to spill blood");
        }
        TouchEnemy_NoBloods(_id);
        callGameover();
    } else if (!gameOver()) {
        cry(0);
    }
}

void JiangShi_Control::Ghim_EnemyDrag() {
    isGhim = true;
    callGameover();
    Get_Man_Alone();
    cry(1);
}

void JiangShi_Control::Get_Man_Alone() {
    BuongTay(true);
    setSpring(kTorso, 0, false);
    if (Body_Part_JiangShi* torso = part(kTorso)) {
        if (SliderJoint* slider = torso->entity()->get<SliderJoint>())
            slider->setEnabled(false);
        else
            Log::get().warn("JiangShi_Control: the torso has no slider joint");
    }
    for (int id : {int(kShinF), int(kShinB), int(kRobe)}) setSpring(id, 0, false);
    for (int id : {int(kFootF), int(kFootB)}) setHinge(id, 0, false);
    for (int id : {int(kFootF), int(kFootB)}) setRod(id, 0, false);
    // Hinge 0 of each foot has just been switched off; hinge 1, where there is one, is kept and
    // gets its limits turned on.
    for (int id : {int(kFootF), int(kFootB)})
        if (HingeJoint* h = hinge(id, 1)) h->setUseLimits(true);
    struct Range {
        int id;
        float min, max;
    };
    // The upper arms get a span of 180, the lower arms 360, and the thighs 120 on one side of zero
    // only.
    for (Range r :
         {Range{kArmUpperR, -90.f, 90.f}, Range{kArmUpperL, -90.f, 90.f}, Range{kArmLowerR, -180.f, 180.f},
          Range{kArmLowerL, -180.f, 180.f}, Range{kThighF, -120.f, 0.f}, Range{kThighB, -120.f, 0.f}})
        if (HingeJoint* h = hinge(r.id, 0)) GameManager::Change_HingeJoint_AngleLimits(h, r.min, r.max);
    autoStand = false;
}

// The flag is inverted on its way to the springs: true means let go, so spring 0 of both upper
// arms is switched off.
void JiangShi_Control::BuongTay(bool isBuong) {
    for (int id : {int(kArmUpperR), int(kArmUpperL)}) setSpring(id, 0, !isBuong);
}

// The near leg is released at the thigh and the far one at the shin; the far thigh is not touched.
void JiangShi_Control::Rot_2_Chan() {
    setHinge(kThighF, 0, false);
    setHinge(kShinB, 0, false);
    for (int id : {int(kThighF), int(kShinB)})
        if (Body_Part_JiangShi* p = part(id)) p->Cut_Out();
    for (int id : {int(kShinF), int(kFootF), int(kFootB)})
        if (Body_Part_JiangShi* p = part(id)) startRoutine(p->Get_Out());
}

Routine JiangShi_Control::Set_isTouchEnemy_Enable() {
    // Run as the hit part's routine: hold on to the controller by a reference that notices its end.
    Ref<JiangShi_Control> self(this);
    // The controller may be destroyed during this wait, so afterwards its members are reached
    // through self alone.
    co_await wait(isTouchenemy_Enable_Return_Time);
    if (self)
        self->isTouchEnemy_Enable = true;
    else
        Log::get().warn("JiangShi_Control: gone before the enemy lock could reopen");
}

} // namespace tr
