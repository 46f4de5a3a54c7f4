/*
 * Fires the chair's rocket and turns hits into the man's death. Input sets a flag each frame, and
 * the physics step turns that flag into thrust and flame. Hits come in from the body parts; a
 * fatal one takes off the head, frees the man through Get_Man_Alone and then ends the level. The
 * game manager's isGameOver keeps later cuts, blasts and arrows from killing him again.
 */
#include "game/riders/wheelchair/WheelChair_Control.h"

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/riders/common/HeldKeys.h"
#include "game/riders/common/PartLookup.h"
#include "game/riders/wheelchair/Body_Part_WheelChair.h"
#include "game/riders/wheelchair/WheelChairPart.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

namespace tr {

using namespace wheelchair;

void WheelChair_Control::describe(TypeBuilder<WheelChair_Control>& t) {
    t.field("Total_Blood_Effect", &WheelChair_Control::Total_Blood_Effect)
        .field("objRocket", &WheelChair_Control::objRocket)
        .field("force_Rocket", &WheelChair_Control::force_Rocket)
        .field("Ahh_Clips", &WheelChair_Control::Ahh_Clips)
        .field("ArrowToDie", &WheelChair_Control::ArrowToDie)
        .field("Body_out", &WheelChair_Control::Body_out)
        .field("bodyList", &WheelChair_Control::bodyList);
    t.handler("doRocket", &WheelChair_Control::doRocket)
        .handler("stopRocket", &WheelChair_Control::stopRocket);
}

namespace {
// The push that throws the man out of the chair at death: up and forward, for one step.
constexpr glm::vec2 kThrowOut{2000.f, 2000.f};
} // namespace

void WheelChair_Control::onCreated() { instance = this; }

// Hits ask this and not levelEnded, so a victory alone does not hold them off. With no game
// manager both answer false and play goes on.
bool WheelChair_Control::gameOver() const {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->isGameOver;
}

bool WheelChair_Control::levelEnded() const {
    GameManager* gm = GameManager::instance.get();
    return gm && (gm->isGameOver || gm->isVictory);
}

void WheelChair_Control::onFrame() {
    // Once the level has ended the keys are no longer read and rocket keeps its last value, which
    // is why RocketFunction has to test for the end itself.
    if (levelEnded()) return;
    OnUpdate_Keyboard();
}

void WheelChair_Control::OnUpdate_Keyboard() {
    const Input& in = engineRef().input();
    followKey(in, Key::Space, rocket);
}

void WheelChair_Control::onPhysicsStep() { RocketFunction(); }

// The impulse is given again in each step while the command is held, so ten steps at the default 5
// N s add up to 50 N s. A missing flame object does not stop the thrust. After the end the second
// branch runs in every step, and its activeSelf test keeps it from switching off a flame that is
// already off.
void WheelChair_Control::RocketFunction() {
    const bool ended = levelEnded();
    if (rocket && !ended) {
        rocketOn = true;
        if (objRocket && !objRocket->activeSelf()) objRocket->setActive(true);
        // Along the chair's own right axis, so the thrust turns with the chair: leaning back
        // aims it at the sky.
        if (Body* body = entity()->get<Body>())
            body->addImpulse({force_Rocket, 0.f}, ForceSpace::Local);
        else
            Log::get().warn("WheelChair_Control: no body on " + entity()->path() + " for the rocket to push");
    } else if (rocketOn || ended) {
        rocketOn = false;
        if (objRocket && objRocket->activeSelf()) objRocket->setActive(false);
    }
}

// Helpers ---------------------------------------------------------------------------------------

Body_Part_WheelChair* WheelChair_Control::part(int id) const {
    // The cast turns a negative id into a huge index, far past the end of the list.
    return liveEntry(bodyList, std::size_t(id),
                     [id] { Log::get().warn("WheelChair_Control: no body part " + std::to_string(id)); });
}

HingeJoint* WheelChair_Control::hinge(int id, std::size_t index) const {
    Body_Part_WheelChair* p = part(id);
    if (!p) return nullptr;
    return liveEntry(p->myHingeJoints, index, [&] {
        Log::get().warn("WheelChair_Control: part " + std::to_string(id) + " has no hinge " +
                        std::to_string(index));
    });
}

SpringJoint* WheelChair_Control::spring(int id, std::size_t index) const {
    Body_Part_WheelChair* p = part(id);
    if (!p) return nullptr;
    return liveEntry(p->mySpringJoints, index, [&] {
        Log::get().warn("WheelChair_Control: part " + std::to_string(id) + " has no spring " +
                        std::to_string(index));
    });
}

// Works on the part's hinge 0 only; if that is missing, the lookup logs it and the limits stay as
// they were.
void WheelChair_Control::limitHinge(int id, float min, float max) {
    if (HingeJoint* j = hinge(id, 0)) GameManager::Change_HingeJoint_AngleLimits(j, min, max);
}

void WheelChair_Control::cutOut(int id) {
    if (Body_Part_WheelChair* p = part(id)) p->Cut_Out();
}

void WheelChair_Control::cry(std::size_t index) {
    // The index is tested first because reading past the end of the vector would be undefined: a
    // list of three clips has no cry 3.
    if (index >= Ahh_Clips.size()) {
        Log::get().warn("WheelChair_Control: no cry number " + std::to_string(index));
        return;
    }
    if (SoundManager::instance)
        SoundManager::instance->sound(Ahh_Clips[index]);
    else
        Log::get().warn("WheelChair_Control: no sound manager to cry through");
}

void WheelChair_Control::askBlood(int id) {
    Body_Part_WheelChair* p = part(id);
    if (!p) return;
    if (GameManager* gm = GameManager::instance.get())
        gm->ShowBlood_Created(p->entity()->position());
    else
        Log::get().warn("WheelChair_Control: no game manager to spill blood");
}

void WheelChair_Control::callGameover() {
    if (GameManager* gm = GameManager::instance.get())
        gm->Gameover();
    else
        Log::get().warn("WheelChair_Control: no game manager to end the level");
}

// Hits ------------------------------------------------------------------------------------------

void WheelChair_Control::TouchEnemy(int _id) {
    // Whatever was hit, it is the head that comes off.
    (void)_id;
    // Cutting the head first sets its isCutted, so Get_Man_Alone skips its own head step. That is
    // why the neck hinge has to be disabled here as well.
    cutOut(kHead);
    if (HingeJoint* neck = hinge(kHead, 0)) neck->setEnabled(false);
    Get_Man_Alone();
    callGameover();
}

// The number is only logged, since any part's hit takes the head. The game-over test comes first,
// so a man who is already dead is not thrown out a second time.
void WheelChair_Control::TouchEnemy_NoBloods(int _id) {
    if (gameOver()) return;
    Log::get().info("Wheelchair control_ TouchEnemy Nobloods + ID = " + std::to_string(_id));
    TouchEnemy(kHead);
    if (Total_Blood_Effect)
        Total_Blood_Effect->setActive(true);
    else
        Log::get().warn("WheelChair_Control: no blood effect to show");
    cry(3);
}

void WheelChair_Control::TouchArrow_NoBloods(int _id) {
    // An arrow in the head counts double. With ArrowToDie at 5, six arrows in the body kill (6 >
    // 5), and so do three in the head (2, 4, 6).
    ArrowCount += _id == kHead ? 2 : 1;
    if (ArrowCount > ArrowToDie && !gameOver()) {
        cry(3);
        Log::get().info("Arrow killed me");
        askBlood(kHead);
        // This must come before the callGameover below: it returns at once when the game is
        // already over, and the man would then stay whole and in his chair.
        TouchEnemy_NoBloods(kTorso);
        callGameover();
    } else if (!gameOver()) {
        cry(0);
    }
}

// There is no game-over test here; the calling part checks isGhim instead, so the flag must be
// set. The head is not cut separately, because Get_Man_Alone takes it off.
void WheelChair_Control::Ghim_EnemyDrag() {
    isGhim = true;
    callGameover();
    Get_Man_Alone();
    cry(1);
}

void WheelChair_Control::CheckCollision_To_Ground(float _myCoVel) {
    // The limit itself is survived: 30 does nothing, 30.5 kills.
    if (_myCoVel <= 30.f) return;
    TouchEnemy_NoBloods(kTorso);
    askBlood(kTorso);
}

void WheelChair_Control::Get_Man_Alone() {
    Log::get().info("get man alone");
    // Hinge 1 of the hip and springs 0 to 2 of the belt are let go. The hip's hinge 0 stays
    // enabled and gets new limits below. A joint that is not found is logged, and the rest of the
    // release still goes on.
    if (HingeJoint* hold = hinge(kHip, 1)) hold->setEnabled(false);
    for (std::size_t i = 0; i < 3; ++i)
        if (SpringJoint* s = spring(kBelt, i)) s->setEnabled(false);
    Log::get().info("get man alone- disable SpringJoint");
    if (Body_Part_WheelChair* torso = part(kTorso)) {
        if (Body* body = torso->entity()->get<Body>())
            body->addForce(kThrowOut);
        else
            Log::get().warn("WheelChair_Control: the torso has no body to throw");
    }
    // Only the angle limits change here, so these joints go on holding the limbs to the body while
    // he flies.
    limitHinge(kHip, 20.f, 100.f);
    limitHinge(kLegUpperR, -20.f, 90.f);
    limitHinge(kLegUpperL, -20.f, 90.f);
    limitHinge(kArmUpperL, -60.f, 40.f);
    limitHinge(kArmLowerR, -60.f, 40.f);
    // After TouchEnemy the head is normally cut already and this is skipped; a pinned man arrives
    // here with it still on.
    if (Body_Part_WheelChair* head = part(kHead); head && !head->isCutted) {
        head->Cut_Out();
        // A pinned man loses his head as well: without its neck the head would only be painted
        // off while it stayed on his shoulders.
        if (HingeJoint* neck = hinge(kHead, 0)) neck->setEnabled(false);
    }
}

} // namespace tr
