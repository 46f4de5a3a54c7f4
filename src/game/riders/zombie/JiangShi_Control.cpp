/*
 * Drives the hopping zombie with forces and torques on its root body. Keys and on-screen buttons
 * set wish flags, and each physics step, until the level is over, hops, leans, rights the body and
 * shortens the legs, in that order. The flags ending in On record what a step really did; righting
 * reads them, so it must come after hopping and leaning. The three also share the body's rotation
 * freeze: a hop or an upright stance sets it and a lean clears it.
 */
#include "game/riders/zombie/JiangShi_Control.h"

#include <glm/geometric.hpp>

#include "game/level/GameManager.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/common/HeldKeys.h"
#include "game/riders/common/PartLookup.h"
#include "game/riders/zombie/Body_Part_JiangShi.h"
#include "game/riders/zombie/ZombiePart.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

namespace tr {

using namespace zombie;

void JiangShi_Control::describe(TypeBuilder<JiangShi_Control>& t) {
    t.field("Total_Blood_Effect", &JiangShi_Control::Total_Blood_Effect)
        .field("forceVector", &JiangShi_Control::forceVector)
        .field("forceMag", &JiangShi_Control::forceMag)
        .field("Speed_rot", &JiangShi_Control::Speed_rot)
        .field("Speed_AutoStand", &JiangShi_Control::Speed_AutoStand)
        .field("groundChecker", &JiangShi_Control::groundChecker)
        .field("leng_min_max", &JiangShi_Control::leng_min_max)
        .field("speed_change_leng", &JiangShi_Control::speed_change_leng)
        .field("Ahh_Clips", &JiangShi_Control::Ahh_Clips)
        .field("ArrowToDie", &JiangShi_Control::ArrowToDie)
        .field("Body_out", &JiangShi_Control::Body_out)
        .field("bodyList", &JiangShi_Control::bodyList);
    t.handler("doGoRight", &JiangShi_Control::doGoRight)
        .handler("stopGoRight", &JiangShi_Control::stopGoRight)
        .handler("doGoLeft", &JiangShi_Control::doGoLeft)
        .handler("stopGoLeft", &JiangShi_Control::stopGoLeft)
        .handler("doLeanBack", &JiangShi_Control::doLeanBack)
        .handler("doLeanForward", &JiangShi_Control::doLeanForward)
        .handler("stopLean", &JiangShi_Control::stopLean)
        .handler("doShort_leg", &JiangShi_Control::doShort_leg)
        .handler("stopShort_Leg", &JiangShi_Control::stopShort_Leg)
        .handler("Rot_2_Chan", &JiangShi_Control::Rot_2_Chan);
}

void JiangShi_Control::onCreated() { instance = this; }

void JiangShi_Control::onStart() {
    instance = this;
    // A zero vector cannot be normalized, as that would divide by zero, so it gives no force at
    // all. A forceVector of (3, 4, 0) with forceMag 100 gives (60, 80, 0), and (-60, 80, 0) for
    // going back. This is worked out once, so later changes to either field have no effect on the
    // hops.
    const glm::vec3 dir = glm::length(forceVector) > 0.f ? glm::normalize(forceVector) : glm::vec3(0.f);
    forceJump = dir * forceMag;
    forceJumpBack = {-forceJump.x, forceJump.y, forceJump.z};
    if (!groundChecker) Log::get().warn("JiangShi_Control on " + entity()->path() + " has no ground sensor");
    if (leng_min_max.size() < 2)
        Log::get().warn("JiangShi_Control on " + entity()->path() + " needs two leg lengths in leng_min_max");
    if (bodyList.size() < kPartCount)
        Log::get().warn("JiangShi_Control on " + entity()->path() + " has " +
                        std::to_string(bodyList.size()) + " body parts, not " +
                        std::to_string(int(kPartCount)));
}

void JiangShi_Control::onFrame() {
    // Read whatever the state of the level: letting go of Up after the end still lets the legs out.
    OnUpdate_Keyboard();
}

void JiangShi_Control::OnUpdate_Keyboard() {
    const Input& in = engineRef().input();
    followKey(in, Key::Right, goRight);
    followKey(in, Key::Left, goLeft);
    followKey(in, Key::Z, leanBack, [this] { stopLean(); });
    followKey(in, Key::C, leanForward, [this] { stopLean(); });
    followKey(in, Key::Up, Leg_short, [this] { stopShort_Leg(); });
}

// Clearing the flag alone would leave the rods enabled, since the physics step does not switch
// them off; they are released here, which also works after the level has ended.
void JiangShi_Control::stopShort_Leg() {
    Leg_short = false;
    UnChange_Leg_Leng_Function();
}

void JiangShi_Control::onPhysicsStep() {
    if (levelOver()) return;
    MoveFunction();
    LeanFunction();
    AutoStanFunction();
    Change_Leg_Leng_Function();
}

void JiangShi_Control::MoveFunction() {
    Body* body = rootBody();
    if (!body) return;
    // The direction under way blocks the other while both are held. Leaving the ground clears both
    // flags, so on landing with both still held, right wins because it is tested first. The force
    // is added in each step on the ground, not once per hop.
    if (goRight && !goLeftOn && onGround()) {
        goRightOn = true;
        body->setFreezeRotation(true);
        body->addForce({forceJump.x, forceJump.y});
    } else if (goLeft && !goRightOn && onGround()) {
        goLeftOn = true;
        body->setFreezeRotation(true);
        body->addForce({forceJumpBack.x, forceJumpBack.y});
    } else {
        goRightOn = goLeftOn = false;
    }
}

void JiangShi_Control::LeanFunction() {
    Body* body = rootBody();
    if (!body) return;
    // Leaning needs no ground, so he can turn in the air. Running after MoveFunction, it lifts the
    // freeze a hop has just set. With both leans held the two torques cancel out, but the rotation
    // stays free.
    leanBackOn = leanBack;
    if (leanBack) {
        body->setFreezeRotation(false);
        body->addTorque(Speed_rot);
    }
    leanForwardOn = leanForward;
    if (leanForward) {
        body->setFreezeRotation(false);
        body->addTorque(-Speed_rot);
    }
}

void JiangShi_Control::AutoStanFunction() {
    // Leg_short_on still holds the previous step's value here, because the legs are handled after
    // this.
    if (!autoStand || leanBackOn || leanForwardOn || !onGround() || Leg_short_on || goRightOn || goLeftOn)
        return;
    Body* body = rootBody();
    if (!body) return;
    const float z = normalizeAngle(entity()->angle());
    // The push weakens as he nears upright: at 310 degrees it is (355 - 310) / 90, half of
    // Speed_AutoStand, and at 95 degrees it is half the other way. From 190 up to 260 he gets no
    // push and stays down. Between 2 and 5, and between 355 and 358, he is neither pushed nor
    // frozen.
    if (z >= 260.f && z < 355.f)
        body->addAngularImpulse(Speed_AutoStand * (355.f - z) / 90.f);
    else if (z > 5.f && z < 190.f)
        body->addAngularImpulse(Speed_AutoStand * z / -190.f);
    else if (z > 358.f || z < 2.f)
        body->setFreezeRotation(true); // upright: it stays so until a lean lets it turn
}

void JiangShi_Control::Change_Leg_Leng_Function() {
    if (!Leg_short) {
        // Makes the next press count as a first step again, which enables the rods and starts from
        // full length.
        Leg_short_on = false;
        return;
    }
    const float step = speed_change_leng * deltaTime();
    if (!Leg_short_on) {
        Leg_short_on = true;
        setRod(kFootF, 0, true);
        setRod(kFootB, 0, true);
        const float p = 1.f;
        // The fraction starts one step below full length: with a step of 0.25 it runs 0.75, 0.5,
        // 0.25, 0 and then stays there while the key is held.
        leng_current = p - step;
    } else if (leng_current > 0.f) {
        leng_current -= step;
    }
    Change_Leg_Leng_Percent(leng_current);
}

void JiangShi_Control::Change_Leg_Leng_Percent(float _percent) {
    if (leng_min_max.size() < 2) return;
    const float length = leng_min_max[0] + (leng_min_max[1] - leng_min_max[0]) * _percent;
    for (int id : {int(kFootF), int(kFootB)})
        if (DistanceJoint* d = rod(id, 0)) d->setDistance(length);
}

// Only disables the rods; their last distance stays set until the next shortening writes a new
// one.
void JiangShi_Control::UnChange_Leg_Leng_Function() {
    setRod(kFootF, 0, false);
    setRod(kFootB, 0, false);
}

// Helpers ----------------------------------------------------------------------------------------

Body* JiangShi_Control::rootBody() const {
    Body* b = entity()->get<Body>();
    if (!b) Log::get().warn("JiangShi_Control on " + entity()->path() + " has no body to move");
    return b;
}

// Without a ground sensor this is false, so he can neither hop nor right himself, though he can
// still lean.
bool JiangShi_Control::onGround() const { return groundChecker && groundChecker->isOnGround; }

bool JiangShi_Control::levelOver() const {
    GameManager* gm = GameManager::instance.get();
    return gm && (gm->isGameOver || gm->isVictory);
}

bool JiangShi_Control::gameOver() const {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->isGameOver;
}

void JiangShi_Control::callGameover() {
    if (GameManager* gm = GameManager::instance.get())
        gm->Gameover();
    else
        Log::get().warn("JiangShi_Control: no game manager to end the level");
}

Body_Part_JiangShi* JiangShi_Control::part(int id) const {
    return liveEntry(bodyList, std::size_t(id),
                     [id] { Log::get().warn("JiangShi_Control: no body part " + std::to_string(id)); });
}

namespace {
// The list must belong to p, which is passed along so the warning can name the part. Callers test
// p themselves, because they read the list out of it before this null test runs.
template <class J>
J* jointAt(const Body_Part_JiangShi* p, const std::vector<Ref<J>>& list, std::size_t index,
           const char* kind) {
    if (!p) return nullptr;
    return liveEntry(list, index, [&] {
        Log::get().warn("JiangShi_Control: part " + std::to_string(p->ID) + " has no " + kind + " " +
                        std::to_string(index));
    });
}
} // namespace

HingeJoint* JiangShi_Control::hinge(int id, std::size_t index) const {
    Body_Part_JiangShi* p = part(id);
    return p ? jointAt(p, p->myHingeJoints, index, "hinge") : nullptr;
}
SpringJoint* JiangShi_Control::spring(int id, std::size_t index) const {
    Body_Part_JiangShi* p = part(id);
    return p ? jointAt(p, p->mySpringJoints, index, "spring") : nullptr;
}
DistanceJoint* JiangShi_Control::rod(int id, std::size_t index) const {
    Body_Part_JiangShi* p = part(id);
    return p ? jointAt(p, p->myDistanceJoints, index, "distance joint") : nullptr;
}
void JiangShi_Control::setHinge(int id, std::size_t index, bool on) {
    if (HingeJoint* j = hinge(id, index)) j->setEnabled(on);
}
void JiangShi_Control::setSpring(int id, std::size_t index, bool on) {
    if (SpringJoint* j = spring(id, index)) j->setEnabled(on);
}
// A rod that is not found is logged by the lookup and skipped, so the other foot's rod is still
// switched.
void JiangShi_Control::setRod(int id, std::size_t index, bool on) {
    if (DistanceJoint* j = rod(id, index)) j->setEnabled(on);
}

} // namespace tr
