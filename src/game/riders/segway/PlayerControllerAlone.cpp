// The Segway rider once he has been thrown off his scooter: the jump control rights him in timed
// steps that pin his limbs into poses, and then the arrows make him crawl face down on his hands.
#include <algorithm>
#include <cmath>

#include "game/riders/segway/BodyPartController.h"
#include "game/riders/segway/PlayerController.h"
#include "game/riders/segway/SegwayPart.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"

namespace tr {

namespace {
using namespace segway;
constexpr int kCrawlPosture = 4;
// How hard he turns himself face down: degrees per second per degree off, and at most this fast.
constexpr float kFaceDownGain = 8.f;
constexpr float kFaceDownSpin = 400.f;

float shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}
} // namespace

void PlayerController::Get_UpsideDown_Alone() {
    if (!isMan_Alone || isGet_UpsideDown_Alone) return;
    isGet_UpsideDown_Alone = true;
    // With the hands already on the ground only the last pose is needed.
    Get_UpsideDown_Alone_Count = isGrounded ? 3 : 1;
    startRoutine(Continues_Get_UpsideDown_Alone(0.1f));
}

void PlayerController::getUpToCrawl() {
    // Lying where he fell, an arrow alone would do nothing; the player means "go", so he rights
    // himself first, as the jump control would.
    if (Get_UpsideDown_Alone_Count == 0) Get_UpsideDown_Alone();
}

Routine PlayerController::Continues_Get_UpsideDown_Alone(float seconds) {
    co_await wait(seconds);
    switch (Get_UpsideDown_Alone_Count) {
    case 1:
        Log::get().info("upside down Count = 1");
        if (HingeJoint* j = hinge(kLegLowerL, 0)) j->setUseLimits(true);
        if (HingeJoint* j = hinge(kLegLowerR, 0)) j->setUseLimits(true);
        Change_JointAngleLimits(hinge(kLegUpperR, 0), -200.f, -200.f);
        Change_JointAngleLimits(hinge(kLegUpperL, 0), -200.f, -200.f);
        Get_UpsideDown_Alone_Count = 2;
        startRoutine(Continues_Get_UpsideDown_Alone(1.f));
        Log::get().info("upside down Count = 1");
        break;
    case 2:
        Log::get().info("upside down Count = 2");
        Change_JointAngleLimits(hinge(kLegUpperR, 0), -360.f, -360.f);
        Change_JointAngleLimits(hinge(kLegUpperL, 0), -360.f, -360.f);
        Get_UpsideDown_Alone_Count = 3;
        startRoutine(Continues_Get_UpsideDown_Alone(1.5f));
        break;
    case 3:
        Log::get().info("upside down Count = 3");
        if (HingeJoint* j = hinge(kLegLowerL, 0)) j->setUseLimits(false);
        if (HingeJoint* j = hinge(kLegLowerR, 0)) j->setUseLimits(false);
        // Arms and head go into the face-down crawl, one arm reaching, the other pulled in.
        Change_JointAngleLimits(hinge(kHead, 0), kCrawlHeadUp, kCrawlHeadUp);
        Change_JointAngleLimits(hinge(kArmUpperR, 0), kCrawlArmPull, kCrawlArmPull);
        Change_JointAngleLimits(hinge(kArmUpperL, 0), kCrawlArmReach, kCrawlArmReach);
        Get_UpsideDown_Alone_Count = kCrawlPosture;
        isGet_UpsideDown_Alone = false;
        break;
    default:
        break;
    }
}

void PlayerController::Creep_Ani() {
    if (Get_UpsideDown_Alone_Count != kCrawlPosture) return;
    if (Step_Go_Alone == 0) {
        Change_JointAngleLimits(hinge(kArmUpperL, 0), kCrawlArmPull, kCrawlArmPull);
        Change_JointAngleLimits(hinge(kArmUpperR, 0), kCrawlArmReach, kCrawlArmReach);
        Step_Go_Alone = 1;
    } else if (Step_Go_Alone == 1) {
        Change_JointAngleLimits(hinge(kArmUpperR, 0), kCrawlArmPull, kCrawlArmPull);
        Change_JointAngleLimits(hinge(kArmUpperL, 0), kCrawlArmReach, kCrawlArmReach);
        Step_Go_Alone = 0;
    }
}

void PlayerController::OnUpdate_FaceDown() {
    if (!isMan_Alone || Get_UpsideDown_Alone_Count != kCrawlPosture || !objBody) return;
    // A ragdoll left to itself ends up on his back as often as not, legs in the air, and then no
    // arm reaches the ground. In the crawl posture he keeps turning himself chest down.
    Body* torso = objBody->get<Body>();
    if (!torso || torso->type() != BodyType::Dynamic) return;
    const float off = shortestTurn(normalizeAngle(torso->angle()), kCrawlFaceDown);
    torso->setAngularVelocity(std::clamp(off * kFaceDownGain, -kFaceDownSpin, kFaceDownSpin));
}

void PlayerController::OnUpdate_Creep() {
    OnUpdate_FaceDown();
    if (!isCreep_Alone || !isGrounded || Get_UpsideDown_Alone_Count != kCrawlPosture) return;
    const float dt = deltaTime();
    Creep_Ani_Timer += dt;
    if (Creep_Ani_Timer > Creep_Ani_Delay) {
        Creep_Ani_Timer = 0.f;
        Creep_Ani();
    }
    // The whole rider is carried along directly; it is not pushed.
    glm::vec3 p = entity()->position();
    p.x += (isLeft_Creep_Alone ? -1.f : 1.f) * Speed_Creep_Alone * dt;
    entity()->setPosition(p);
}

} // namespace tr
