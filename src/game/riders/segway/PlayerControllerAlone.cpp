// The Segway rider once he has been thrown off his scooter: the jump control rights him in timed
// steps that pin his limbs into poses, and then the arrows make him crawl on his hands.
#include "game/riders/segway/BodyPartController.h"
#include "game/riders/segway/PlayerController.h"
#include "game/riders/segway/SegwayPart.h"
#include "platform/core/Log.h"
#include "platform/physics/HingeJoint.h"

namespace tr {

namespace {
using namespace segway;
constexpr int kCrawlPosture = 4;
} // namespace

void PlayerController::Get_UpsideDown_Alone() {
    if (!isMan_Alone || isGet_UpsideDown_Alone) return;
    isGet_UpsideDown_Alone = true;
    // With the hands already on the ground only the last pose is needed.
    Get_UpsideDown_Alone_Count = isGrounded ? 3 : 1;
    startRoutine(Continues_Get_UpsideDown_Alone(0.1f));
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
        Change_JointAngleLimits(hinge(kHead, 0), -70.f, -70.f);
        Change_JointAngleLimits(hinge(kArmUpperR, 0), -50.f, -50.f);
        Change_JointAngleLimits(hinge(kArmUpperL, 0), -100.f, -100.f);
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
        Change_JointAngleLimits(hinge(kArmUpperL, 0), -50.f, -50.f);
        Change_JointAngleLimits(hinge(kArmUpperR, 0), -100.f, -100.f);
        Step_Go_Alone = 1;
    } else if (Step_Go_Alone == 1) {
        Change_JointAngleLimits(hinge(kArmUpperR, 0), -50.f, -50.f);
        Change_JointAngleLimits(hinge(kArmUpperL, 0), -100.f, -100.f);
        Step_Go_Alone = 0;
    }
}

void PlayerController::OnUpdate_Creep() {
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
