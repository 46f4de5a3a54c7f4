/*
 * Maps a hit on a numbered part to cuts, bursts, released joints, cries and the end of the level.
 * With blood on, TouchEnemy and Explore work part by part, and losing the head, the torso or both
 * legs frees him from the bike through Get_Man_Alone. With blood off, TouchEnemy_NoBloods kills
 * him whole and arrows add up to the same death. Joints and parts are reached through helpers that
 * warn and carry on when an entry is missing, so a hit still runs to its end.
 */
#include "game/riders/dadson/PlayerControll_An.h"

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
#include "game/riders/common/PartLookup.h"
#include "game/riders/dadson/BodyPartControll_An.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

namespace tr {

void PlayerControll_An::describe(TypeBuilder<PlayerControll_An>& t) {
    t.field("Total_Blood_Effect", &PlayerControll_An::Total_Blood_Effect)
        .field("Body_out", &PlayerControll_An::Body_out)
        .field("bodyList", &PlayerControll_An::bodyList)
        .field("Ahh_Clips", &PlayerControll_An::Ahh_Clips)
        .field("ArrowToDie", &PlayerControll_An::ArrowToDie);
    t.handler("TouchEnemy", &PlayerControll_An::TouchEnemy)
        .handler("Explore", &PlayerControll_An::Explore)
        .handler("Get_Man_Alone", &PlayerControll_An::Get_Man_Alone);
}

namespace {
// The values are positions in bodyList, so the template's order must match them. TouchEnemy and
// Explore have cases for 0 to 9; entries 10 and 11 are used only for the joints they hold.
enum Part : int {
    kTorso = 0,
    kHead = 1,
    kArmInL = 2,
    kArmOutL = 3,
    kArmInR = 4,
    kArmOutR = 5,
    kLegInL = 6,
    kLegOutL = 7,
    kLegInR = 8,
    kLegOutR = 9,
    kLegHoldR = 10,
    kLegSprings = 11,
};
constexpr std::size_t kDeathCry = 5, kArrowCry = 0, kFatalArrowCry = 3, kRandomCries = 5;
} // namespace

void PlayerControll_An::onCreated() { instance = this; }

// Copied once, so a later change of the global setting does not reach a father already riding.
void PlayerControll_An::onStart() { isBlood = GlobalValue::isBlood; }

// Helpers ---------------------------------------------------------------------------------------

BodyPartControll_An* PlayerControll_An::part(int id) const {
    return liveEntry(bodyList, std::size_t(id),
                     [id] { Log::get().warn("PlayerControll_An: no body part " + std::to_string(id)); });
}

HingeJoint* PlayerControll_An::hinge(int id, std::size_t index) const {
    BodyPartControll_An* p = part(id);
    if (!p) return nullptr;
    return liveEntry(p->myHingeJoints, index, [&] {
        Log::get().warn("PlayerControll_An: body part " + std::to_string(id) + " has no hinge joint " +
                        std::to_string(index));
    });
}

SpringJoint* PlayerControll_An::spring(int id, std::size_t index) const {
    BodyPartControll_An* p = part(id);
    if (!p) return nullptr;
    return liveEntry(p->mySpringJoints, index, [&] {
        Log::get().warn("PlayerControll_An: body part " + std::to_string(id) + " has no spring joint " +
                        std::to_string(index));
    });
}

void PlayerControll_An::hingeOff(int id, std::size_t index) const {
    if (HingeJoint* j = hinge(id, index)) j->setEnabled(false);
}

void PlayerControll_An::springOff(int id, std::size_t index) const {
    if (SpringJoint* j = spring(id, index)) j->setEnabled(false);
}

void PlayerControll_An::cutOut(int id) const {
    if (BodyPartControll_An* p = part(id)) p->Cut_Out();
}

void PlayerControll_An::burst(int id) const {
    if (BodyPartControll_An* p = part(id)) p->Part_Explore();
}

void PlayerControll_An::mark(int id) const {
    if (BodyPartControll_An* p = part(id)) p->isCutted = true;
}

// Without a game manager the game counts as still running.
bool PlayerControll_An::gameOver() const {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->isGameOver;
}

void PlayerControll_An::callGameover() const {
    if (GameManager* gm = GameManager::instance.get())
        gm->Gameover();
    else
        Log::get().warn("PlayerControll_An: no game manager to end the level");
}

void PlayerControll_An::bleedAt(int id) const {
    BodyPartControll_An* p = part(id);
    GameManager* gm = GameManager::instance.get();
    if (p && gm) gm->ShowBlood_Created(p->entity()->position());
}

void PlayerControll_An::cry(std::size_t index) const {
    if (index >= Ahh_Clips.size()) {
        Log::get().warn("PlayerControll_An: no cry " + std::to_string(index));
        return;
    }
    if (SoundManager* sm = SoundManager::instance.get())
        sm->sound(Ahh_Clips[index]);
    else
        Log::get().warn("PlayerControll_An: no sound manager to cry through");
}

// Hits ------------------------------------------------------------------------------------------

void PlayerControll_An::TouchEnemy(int _id) {
    switch (_id) {
    case kTorso:
        Log::get().info("body break");
        mark(kTorso);
        Sound_Random_Ahh_Clips();
        Get_Man_Alone();
        callGameover();
        break;
    case kHead:
        cutOut(kHead);
        hingeOff(kHead, 0);
        Get_Man_Alone();
        callGameover();
        break;
    case kArmInL:
    case kArmInR:
    case kLegInL:
    case kLegInR:
        mark(_id);
        Sound_Random_Ahh_Clips();
        break;
    case kArmOutL:
    case kArmOutR:
        cutOut(_id);
        hingeOff(_id, 0);
        hingeOff(_id, 1);
        springOff(_id, 0);
        (_id == kArmOutL ? isArm_out_L : isArm_out_R) = true;
        checkCut_All_Arm_Leg();
        break;
    case kLegOutL:
        cutOut(kLegOutL);
        hingeOff(kLegOutL, 0);
        hingeOff(kLegOutL, 1);
        springOff(kLegSprings, 0);
        isLeg_out_L = true;
        checkCut_All_Arm_Leg();
        break;
    case kLegOutR:
        cutOut(kLegOutR);
        hingeOff(kLegOutR, 0);
        // The right leg's second hinge is held by entry 10, while the left leg has its own at
        // index 1; Get_Man_Alone follows the same split. The springs of both legs sit on entry 11,
        // left at 0 and right at 1.
        hingeOff(kLegHoldR, 1);
        springOff(kLegSprings, 1);
        isLeg_out_R = true;
        checkCut_All_Arm_Leg();
        break;
    default:
        break;
    }
}

// Bursting an upper limb takes the lower one with it. Explore(6) bursts 6, then TouchEnemy(7) cuts
// 7, frees its hinges 0 and 1 and spring 0 of entry 11, and sets isLeg_out_L.
void PlayerControll_An::Explore(int _id) {
    Log::get().info("PlayerControll explore ID = " + std::to_string(_id));
    switch (_id) {
    case -1:
        Get_Man_Alone();
        for (int id = kHead; id <= kLegOutR; ++id) Explore(id);
        Explore(kTorso);
        callGameover();
        break;
    case kTorso:
        burst(kTorso);
        for (int id : {kHead, kArmInL, kArmInR, kLegInL, kLegInR}) hingeOff(id, 0);
        Get_Man_Alone();
        break;
    case kHead:
        burst(kHead);
        TouchEnemy(kHead);
        break;
    case kArmInL:
        burst(kArmInL);
        hingeOff(kArmInL, 0);
        TouchEnemy(kArmOutL);
        isArm_out_L = true;
        checkCut_All_Arm_Leg();
        break;
    case kArmInR:
        burst(kArmInR);
        TouchEnemy(kArmOutR);
        isArm_out_R = true;
        checkCut_All_Arm_Leg();
        break;
    case kLegInL:
        burst(kLegInL);
        TouchEnemy(kLegOutL);
        isLeg_out_L = true;
        checkCut_All_Arm_Leg();
        break;
    case kLegInR:
        burst(kLegInR);
        TouchEnemy(kLegOutR);
        isLeg_out_R = true;
        checkCut_All_Arm_Leg();
        break;
    case kArmOutL:
        burst(kArmOutL);
        isArm_out_L = true;
        break;
    case kArmOutR:
        burst(kArmOutR);
        isArm_out_R = true;
        break;
    case kLegOutL:
        burst(kLegOutL);
        isLeg_out_L = true;
        break;
    case kLegOutR:
        burst(kLegOutR);
        isLeg_out_R = true;
        break;
    default:
        break;
    }
}

// Only the leg flags are tested, so he rides on after losing both arms.
void PlayerControll_An::checkCut_All_Arm_Leg() {
    if (isLeg_out_L && isLeg_out_R) {
        Get_Man_Alone();
        callGameover();
    }
}

// This already ends the level, and several callers do so again afterwards, so Gameover has to bear
// repeated calls for one death.
void PlayerControll_An::Get_Man_Alone() {
    Log::get().info("Get Man Alone");
    for (int id : {kArmOutL, kArmOutR, kLegOutL, kLegHoldR}) hingeOff(id, 1);
    springOff(kLegSprings, 0);
    springOff(kLegSprings, 1);
    springOff(kTorso, 0);
    springOff(kArmOutL, 0);
    springOff(kArmOutR, 0);
    hingeOff(kTorso, 0);
    Duoi_Chan_When_Alone();
    callGameover();
}

void PlayerControll_An::Duoi_Chan_When_Alone() {
    // These hinges stay enabled and lose only their limits, so the limbs remain attached but can
    // swing beyond their set range.
    for (int id : {kArmInL, kArmInR, kLegInL, kLegOutL, kLegInR, kLegOutR})
        if (HingeJoint* j = hinge(id, 0)) j->setUseLimits(false);
}

void PlayerControll_An::TouchEnemy_NoBloods(int /*_id*/) {
    // Tested before Get_Man_Alone, which calls Gameover itself; testing later could drop the
    // effect and the cry of this very death.
    if (gameOver()) return;
    Log::get().info("body break");
    Get_Man_Alone();
    if (Entity* e = Total_Blood_Effect.get())
        e->setActive(true);
    else
        Log::get().warn("PlayerControll_An: no blood effect to show");
    cry(kDeathCry);
    callGameover();
}

void PlayerControll_An::TouchArrow_NoBloods(int _id) {
    // A head hit counts double, and the limit must be exceeded: with ArrowToDie at 5, six body
    // arrows or three head arrows kill, while five body arrows only make him cry.
    ArrowCount += _id == kHead ? 2 : 1;
    if (ArrowCount > ArrowToDie && !gameOver()) {
        cry(kFatalArrowCry);
        // Has to run before callGameover below, because TouchEnemy_NoBloods returns at once when
        // the game is already over.
        if (!isBlood) {
            Log::get().info("Arrow killed me");
            bleedAt(kHead);
            TouchEnemy_NoBloods(_id);
        }
        callGameover();
    } else if (!gameOver()) {
        cry(kArrowCry);
    }
}

void PlayerControll_An::Ghim_EnemyDrag() {
    isGhim = true;
    callGameover();
    Get_Man_Alone();
    cry(kDeathCry);
}

// Each band excludes its lower bound, so exactly 45 falls in the middle one. With blood on, the
// head bursts above 45 and is severed above 30, and a random lower limb goes above 20. With blood
// off, anything above 30 is the same whole-body death and lower speeds do nothing.
void PlayerControll_An::CheckCollision_To_Ground(float _myCoVel) {
    if (_myCoVel > 45.f) {
        if (isBlood) {
            Explore(kHead);
        } else {
            TouchEnemy_NoBloods(kHead);
            bleedAt(kTorso);
        }
    } else if (_myCoVel > 30.f) {
        if (isBlood) {
            TouchEnemy(kHead);
        } else {
            TouchEnemy_NoBloods(kHead);
            bleedAt(kTorso);
        }
    } else if (_myCoVel > 20.f) {
        if (isBlood) Random_TouchEnemy();
    }
}

void PlayerControll_An::Random_TouchEnemy() {
    static constexpr int kOuter[] = {kArmOutL, kArmOutR, kLegOutL, kLegOutR};
    // The upper bound is exclusive, giving 0 to 3. A limb already lost can be drawn again, and
    // Cut_Out then ignores it.
    TouchEnemy(kOuter[Random::get().rangeInt(0, 4)]);
}

void PlayerControll_An::Sound_Random_Ahh_Clips() {
    const auto index = std::size_t(Random::get().rangeInt(0, int(kRandomCries)));
    if (!gameOver()) cry(index);
}

} // namespace tr
