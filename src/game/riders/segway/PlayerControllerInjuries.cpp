// What hazards do to the Segway rider: limbs cut off one at a time, hands and feet released from
// the scooter, the man thrown off when both arms are gone, hard landings that break a leg, and the
// deaths of both blood modes.
#include "game/audio/SoundManager.h"
#include "game/camera/CameraFollow1.h"
#include "game/level/GameManager.h"
#include "game/riders/common/PartLookup.h"
#include "game/riders/segway/BodyPartController.h"
#include "game/riders/segway/PlayerController.h"
#include "game/riders/segway/SegwayPart.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/WheelJoint.h"

namespace tr {

namespace {
using namespace segway;
// Hits are accepted for ids 0 to 13, and Explorer_BigBang runs through the same range.
constexpr int kPartCount = 14;
// Knee range in degrees, applied by Co_LegLower once both legs are off the scooter.
constexpr float kKneeBentMin = 40.f, kKneeBentMax = 90.f;
} // namespace

// Helpers ---------------------------------------------------------------------------------------

BodyPartController* PlayerController::part(int id) const {
    // A negative id wraps to a huge index, so it matches neither record and is logged on each
    // call. A missing id 5 that was never there grows warnedMissing_ to six entries and is logged
    // the first time only.
    const auto i = std::size_t(id);
    return liveEntry(bodyList, i, [&] {
        if (i < hadPart_.size() && hadPart_[i]) return;
        if (i < warnedMissing_.size() && warnedMissing_[i]) return;
        // Ids past the list are bounded by the part table, so the record stays small.
        if (id >= 0 && i < 64) {
            if (warnedMissing_.size() <= i) warnedMissing_.resize(i + 1, false);
            warnedMissing_[i] = true;
        }
        Log::get().warn("PlayerController: no body part " + std::to_string(id));
    });
}

HingeJoint* PlayerController::hinge(int id, std::size_t index) const {
    BodyPartController* p = part(id);
    // part() has already decided whether a missing part deserves a warning, so nothing is added
    // here. A missing joint, in contrast, is logged on each call.
    if (!p) return nullptr;
    return liveEntry(p->myHingeJoints, index, [&] {
        Log::get().warn("PlayerController: body part " + std::to_string(id) + " has no hinge joint " +
                        std::to_string(index));
    });
}

void PlayerController::setHingeEnabled(int id, std::size_t index, bool on) {
    if (HingeJoint* j = hinge(id, index)) j->setEnabled(on);
}

void PlayerController::cutOut(int id) {
    if (BodyPartController* p = part(id)) p->Cut_Out();
}

void PlayerController::explode(int id) {
    if (BodyPartController* p = part(id)) p->Part_Explore();
}

void PlayerController::moveOut(int id) {
    if (BodyPartController* p = part(id)) moveOut(p->entity());
}

void PlayerController::moveOut(Entity* e) {
    if (!e) return;
    Entity* out = Body_out.get();
    if (!out) {
        Log::get().warn("PlayerController: no container for severed parts; " + e->name() + " stays");
        return;
    }
    // Cuts overlap: cut_Hand_Segway_R moves the hand out and TouchEnemy then asks for the same
    // hand again. The repeat ends here.
    if (e->parent() == out) return;
    e->setParent(out);
    Log::get().info(e->name() + " moved to " + out->name());
}

void PlayerController::cry(std::size_t index) {
    if (index >= Ahh_Clips.size()) {
        Log::get().warn("PlayerController: no cry number " + std::to_string(index));
        return;
    }
    if (SoundManager::instance) SoundManager::instance->sound(Ahh_Clips[index]);
}

void PlayerController::markAccident() { Time_When_Accident = float(time()); }

void PlayerController::callGameover() {
    if (GameManager* gm = GameManager::instance.get())
        gm->Gameover();
    else
        Log::get().warn("PlayerController: no game manager to end the level");
}

void PlayerController::askBlood(glm::vec3 at) {
    if (GameManager* gm = GameManager::instance.get())
        gm->ShowBlood_Created(at);
    else
        Log::get().warn("PlayerController: no game manager to spill blood");
}

// Hits ------------------------------------------------------------------------------------------

bool PlayerController::accidentLocked() const {
    // With the delay at 0.2, a hit marked at 10.0 s blocks another at 10.1 s and lets one through
    // at 10.3 s. A delay of 0 blocks nothing, since the difference is never below 0.
    return float(time()) - Time_When_Accident < Time_When_Accident_Delay;
}

void PlayerController::TouchEnemy(int n) {
    // The lock is tested on entry, but each case decides whether to start a new one: head, lower
    // arms, hands, lower legs and feet do, while torso, upper arms and upper legs do not.
    if (accidentLocked()) return;
    if (n < 0 || n >= kPartCount) return;
    switch (n) {
    case kTorso:
        // By the second of these calls at the latest both arm flags are set, so in blood mode
        // checkCut_All_Arm takes the feet off and calls GetMan_Alone before the lines below run.
        cut_Hand_Segway_L();
        cut_Hand_Segway_R();
        cut_Foot_Segway_L();
        cut_Foot_Segway_R();
        cut_Head();
        for (int id : {kArmUpperR, kArmUpperL, kLegUpperR, kLegUpperL}) {
            cutOut(id);
            setHingeEnabled(id, 0, false);
        }
        explode(kTorso);
        // Asked before callGameover, so that the death cry is heard only if the level was still
        // running.
        if (!gameOver()) cry(5);
        callGameover();
        break;
    case kHead:
        // A head that is already off can only burst, and only while isExplorer is false. This path
        // starts no lock and does not ask for game over again.
        if (BodyPartController* head = part(kHead); head && head->isCutted) {
            if (!head->isExplorer) head->Part_Explore();
            break;
        }
        markAccident();
        cut_Head();
        cut_Hand_Segway_L();
        cut_Hand_Segway_R();
        cut_Foot_Segway_L();
        cut_Foot_Segway_R();
        callGameover();
        break;
    case kArmUpperR:
        // While the level runs an upper arm is not cut: the forearm and hand are only re-parented.
        // It bursts once the game is over.
        if (gameOver()) explode(kArmUpperR);
        moveOut(kArmLowerR);
        moveOut(kHandR);
        break;
    case kArmLowerR:
        cut_ArmLower_ArmUpper_R();
        markAccident();
        moveOut(kHandR);
        break;
    case kHandR:
        cut_Hand_ArmLower_R();
        markAccident();
        break;
    case kArmUpperL:
        if (gameOver()) explode(kArmUpperL);
        moveOut(kArmLowerL);
        moveOut(kHandL);
        break;
    case kArmLowerL:
        cut_ArmLower_ArmUpper_L();
        markAccident();
        moveOut(kHandL);
        break;
    case kHandL:
        cut_Hand_ArmLower_L();
        markAccident();
        break;
    case kLegUpperR:
        // The nested call gets past the lock because nothing has started one since the test above,
        // and the torso case starts none either.
        TouchEnemy(kTorso);
        explode(kLegUpperR);
        moveOut(kLegLowerR);
        moveOut(kFootR);
        break;
    case kLegLowerR:
        cut_LegLower_legUpper_R();
        markAccident();
        moveOut(kFootR);
        break;
    case kFootR:
        cut_Foot_legLower_R();
        markAccident();
        break;
    case kLegUpperL:
        if (!gameOver()) cry(0);
        explode(kLegUpperL);
        moveOut(kLegLowerL);
        moveOut(kFootL);
        break;
    case kLegLowerL:
        cut_LegLower_legUpper_L();
        markAccident();
        moveOut(kFootL);
        break;
    case kFootL:
        cut_Foot_legLower_L();
        markAccident();
        break;
    default:
        break;
    }
}

void PlayerController::TouchEnemy_NoBloods(int /*n*/) {
    // Once the level is lost, further calls stop here, so the two timers are not started again.
    if (gameOver()) return;
    Log::get().info("body break");
    // Called outright because checkCut_All_Arm reaches it only in blood mode.
    GetMan_Alone();
    cut_Hand_Segway_L();
    cut_Hand_Segway_R();
    cut_Foot_Segway_L();
    cut_Foot_Segway_R();
    Free_Body();
    startRoutine(Delay_Body_Kinematic());
    startRoutine(Delay_Blooding());
    cry(5);
    callGameover();
}

void PlayerController::TouchArrow_NoBloods(int n) {
    // With the default ArrowToDie of 5 the count has to reach 6: six arrows in the body, or three
    // in the head (2, 4, 6).
    ArrowCount += n == kHead ? 2 : 1;
    if (ArrowCount > ArrowToDie) {
        if (gameOver()) return;
        cry(3);
        if (!isBlood) {
            Log::get().info("Arrow killed me");
            if (objHead) askBlood(objHead->position());
            TouchEnemy_NoBloods(n);
        }
        // In blood mode this call is what ends the level; without blood TouchEnemy_NoBloods has
        // already asked for it.
        callGameover();
    } else if (!gameOver()) {
        cry(0);
    }
}

void PlayerController::Explorer_BigBang() {
    // With the usual 0.2 the first marked hit would lock out the parts after it, all being hit at
    // the same moment. The delay is not put back here, so later hits are not locked either.
    Time_When_Accident_Delay = 0.f;
    for (int n = 0; n < kPartCount; ++n) TouchEnemy(n);
}

// Cutting ---------------------------------------------------------------------------------------

void PlayerController::cut_Hand_Segway_R() {
    // The hinge to the scooter has index 0 on the right hand but index 1 on the left, so the two
    // sides cannot be mirrored by copying the number.
    setHingeEnabled(kHandR, 0, false);
    moveOut(kHandR);
    isArm_out_R = true;
    checkCut_All_Arm();
}

void PlayerController::cut_Hand_Segway_L() {
    setHingeEnabled(kHandL, 1, false);
    moveOut(kHandL);
    isArm_out_L = true;
    checkCut_All_Arm();
}

void PlayerController::cut_Foot_Segway_R() {
    // The foot is not moved out, since it still hangs on the leg by hinge 0. The flag is set
    // before the two checks because both read it.
    setHingeEnabled(kFootR, 1, false);
    isLeg_out_R = true;
    checkCut_All_leg();
    Co_LegLower(kKneeBentMin, kKneeBentMax);
}

void PlayerController::cut_Foot_Segway_L() {
    setHingeEnabled(kFootL, 1, false);
    isLeg_out_L = true;
    checkCut_All_leg();
    Co_LegLower(kKneeBentMin, kKneeBentMax);
}

void PlayerController::cut_Head() {
    cutOut(kHead);
    setHingeEnabled(kHead, 0, false);
    BodyPartController* head = part(kHead);
    // The spring holds the head besides its hinge; left on, it would go on pulling at the severed
    // head.
    if (head && !head->mySpringJoints.empty() && head->mySpringJoints[0])
        head->mySpringJoints[0]->setEnabled(false);
    else if (head)
        Log::get().warn("PlayerController: the head has no spring joint");
}

void PlayerController::cut_ArmLower_ArmUpper_R() {
    cutOut(kArmLowerR);
    setHingeEnabled(kArmLowerR, 0, false);
    // The hand has to let go of the scooter as well, or the severed forearm would stay hanging
    // from its grip.
    cut_Hand_Segway_R();
    isArm_out_R = true;
    checkCut_All_Arm();
}

void PlayerController::cut_Hand_ArmLower_R() {
    cutOut(kHandR);
    setHingeEnabled(kHandR, 1, false);
    isArm_out_R = true;
    checkCut_All_Arm();
}

void PlayerController::cut_ArmLower_ArmUpper_L() {
    cutOut(kArmLowerL);
    setHingeEnabled(kArmLowerL, 0, false);
    cut_Hand_Segway_L();
    isArm_out_L = true;
    checkCut_All_Arm();
}

void PlayerController::cut_Hand_ArmLower_L() {
    cutOut(kHandL);
    setHingeEnabled(kHandL, 0, false);
    setHingeEnabled(kHandL, 1, false);
    isArm_out_L = true;
    checkCut_All_Arm();
}

void PlayerController::cut_LegLower_legUpper_R() {
    cutOut(kLegLowerR);
    setHingeEnabled(kLegLowerR, 0, false);
    // Frees the foot from the scooter so that it can go with the severed lower leg.
    cut_Foot_Segway_R();
    isLeg_out_R = true;
    checkCut_All_leg();
}

void PlayerController::cut_Foot_legLower_R() {
    cutOut(kFootR);
    // Hinge 0 ties the foot to the leg and hinge 1 to the scooter; both must let go for it to
    // drop.
    setHingeEnabled(kFootR, 0, false);
    setHingeEnabled(kFootR, 1, false);
    isLeg_out_R = true;
    checkCut_All_leg();
    Co_LegLower(kKneeBentMin, kKneeBentMax);
}

void PlayerController::cut_LegLower_legUpper_L() {
    cutOut(kLegLowerL);
    setHingeEnabled(kLegLowerL, 0, false);
    cut_Foot_Segway_L();
    isLeg_out_L = true;
    checkCut_All_leg();
}

void PlayerController::cut_Foot_legLower_L() {
    cutOut(kFootL);
    setHingeEnabled(kFootL, 0, false);
    setHingeEnabled(kFootL, 1, false);
    isLeg_out_L = true;
    checkCut_All_leg();
    Co_LegLower(kKneeBentMin, kKneeBentMax);
}

// Consequences ----------------------------------------------------------------------------------

void PlayerController::checkCut_All_Arm() {
    // Nothing records that this has run, so each later arm check with both flags set goes through
    // it again; a step added here must bear repeating.
    if (!(isArm_out_R && isArm_out_L && isBlood)) return;
    // The foot cuts call checkCut_All_leg in turn, which returns at once because both arms are
    // out, so the torso hinge is not switched back on.
    cut_Foot_legLower_L();
    cut_Foot_legLower_R();
    setHingeEnabled(kTorso, 0, false);
    GetMan_Alone();
}

void PlayerController::checkCut_All_leg() {
    // With both legs out and at least one arm still holding, the torso's hinge 0 is switched on;
    // losing the second arm switches it off in checkCut_All_Arm.
    if (!(isLeg_out_L && isLeg_out_R && !(isArm_out_L && isArm_out_R) && isBlood)) return;
    setHingeEnabled(kTorso, 0, true);
}

void PlayerController::Co_LegLower(float min, float max) {
    // The knees are bent only while an arm still holds him on; with both arms gone his legs keep
    // the limits they had.
    if (!(isLeg_out_L && isLeg_out_R) || (isArm_out_L && isArm_out_R)) return;
    Change_JointAngleLimits(hinge(kLegLowerR, 0), min, max);
    Change_JointAngleLimits(hinge(kLegLowerL, 0), min, max);
}

void PlayerController::GetMan_Alone() {
    isMan_Alone = true;
    if (CameraFollow1* cam = CameraFollow1::instance.get(); cam && objBody)
        cam->Update_Target(objBody.get());
    else
        Log::get().warn("PlayerController: no camera follower to turn to the man");
    // Called directly, since keyOff would only stop a crawl now that isMan_Alone is set. It comes
    // before the axle is switched off below and leaves the wheel locked.
    setSpeed(0.f);
    // The man and the frame may tip over from here on, each by himself.
    if (Body* b = rootBody()) b->setFreezeRotation(false);
    if (Body* b = SegwayBody ? SegwayBody->get<Body>() : nullptr) b->setFreezeRotation(false);
    moveOut(SegwayBody.get());
    moveOut(SegwayWheels.get());
    // Every rod that ties the wheel to the frame lets go, then the axle itself.
    if (Entity* w = SegwayWheels.get())
        for (DistanceJoint* d : w->getAll<DistanceJoint>()) d->setEnabled(false);
    if (WheelJoint* w = myWheel.get()) w->setEnabled(false);
}

void PlayerController::Free_Body() {
    BodyPartController* head = part(kHead);
    // The head's hinge stays on, so the head remains attached but is no longer held up. Without
    // their limits the hips swing freely and he falls limp.
    if (head && !head->mySpringJoints.empty() && head->mySpringJoints[0])
        head->mySpringJoints[0]->setEnabled(false);
    if (HingeJoint* j = hinge(kLegUpperR, 0)) j->setUseLimits(false);
    if (HingeJoint* j = hinge(kLegUpperL, 0)) j->setUseLimits(false);
}

Routine PlayerController::Delay_Body_Kinematic() {
    // Started together with Delay_Blooding, so the effect shows after 1 s and the root is fixed in
    // place after 3 s, leaving him time to fall.
    co_await wait(3.f);
    if (Body* b = rootBody()) b->setType(BodyType::Static);
    if (Total_Blood_Effect) Total_Blood_Effect->setActive(true);
}

Routine PlayerController::Delay_Blooding() {
    co_await wait(1.f);
    // The reference is tested after the wait because the scene can change in the meantime.
    if (Total_Blood_Effect) Total_Blood_Effect->setActive(true);
}

// Takes one leg per hard landing, the right one first: if no hazard has freed a leg before, the
// second landing takes the left and a third does nothing.
void PlayerController::Cut_Foot_When_Grounded() {
    // Cries here play even after the game is over.
    if (!isLeg_out_R) {
        // Chance picks the cut, at the knee or at the ankle, and each of the four outcomes has its
        // own cry.
        if (Random::get().rangeInt(0, 2) == 1) {
            cut_LegLower_legUpper_R();
            cry(2);
        } else {
            cut_Foot_legLower_R();
            cry(1);
        }
    } else if (!isLeg_out_L) {
        if (Random::get().rangeInt(0, 2) == 1) {
            cut_LegLower_legUpper_L();
            cry(4);
        } else {
            cut_Foot_legLower_L();
            cry(3);
        }
    }
}

} // namespace tr
