/*
 * Drives a vehicle by adding torque to its back tire and frame. Keys and named handlers set
 * request flags, which the physics step later turns into motion; a jump and the end of a lean act
 * on a body at once instead. The ground sensor decides whether the tire is driven or braked, and a
 * missing sensor counts as being in the air. Once the level is lost or won, key reading and the
 * drive both stop.
 */
#include "game/riders/dadson/WheelsControl.h"

#include <algorithm>
#include <cmath>

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/common/HeldKeys.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"

namespace tr {

void WheelsControl::describe(TypeBuilder<WheelsControl>& t) {
    t.field("backTireHinge", &WheelsControl::backTireHinge)
        .field("maxBackTireTorque", &WheelsControl::maxBackTireTorque)
        .field("WheelsRight_TorqueStep", &WheelsControl::WheelsRight_TorqueStep)
        .field("WheelsLeft_TorqueStep", &WheelsControl::WheelsLeft_TorqueStep)
        .field("brakeStep", &WheelsControl::brakeStep)
        .field("bikeBody", &WheelsControl::bikeBody)
        .field("torqueForce_Left", &WheelsControl::torqueForce_Left)
        .field("torqueForce_Right", &WheelsControl::torqueForce_Right)
        .field("bikeBody_AngularVel_Max", &WheelsControl::bikeBody_AngularVel_Max)
        .field("isPiderEnable", &WheelsControl::isPiderEnable)
        .field("piderHinge", &WheelsControl::piderHinge)
        .field("speed_Ratio", &WheelsControl::speed_Ratio)
        .field("groundChecker", &WheelsControl::groundChecker)
        .field("isJumpEnable", &WheelsControl::isJumpEnable)
        .field("Force_jump", &WheelsControl::Force_jump);
    t.handler("doGoRight", &WheelsControl::doGoRight)
        .handler("stopGoRight", &WheelsControl::stopGoRight)
        .handler("doGoLeft", &WheelsControl::doGoLeft)
        .handler("stopGoLeft", &WheelsControl::stopGoLeft)
        .handler("doLeanBack", &WheelsControl::doLeanBack)
        .handler("doLeanForward", &WheelsControl::doLeanForward)
        .handler("stopLean", &WheelsControl::stopLean)
        .handler("doJump", &WheelsControl::doJump)
        .handler("Wheels_Sound_enable", &WheelsControl::Wheels_Sound_enable);
}

namespace {
constexpr float kTopPitchSpin = 500.f; // tire spin (deg/s) at which the rolling sound is highest
constexpr float kTopPitch = 3.f;

// Without a game manager the level counts as still running, so the vehicle can be driven in a
// scene that has none.
bool levelOver() {
    GameManager* gm = GameManager::instance.get();
    return gm && (gm->isGameOver || gm->isVictory);
}
} // namespace

void WheelsControl::onCreated() { instance = this; }

// The text itself is the key, so the frame body wanted "to lean" and "to stop" is reported once
// for each wording.
void WheelsControl::warnMissing(const std::string& what) {
    // Once per kind of missing reference: the drive runs fifty times a second.
    if (!warned_.insert(what).second) return;
    Log::get().warn("WheelsControl on " + entity()->path() + ": no " + what);
}

bool WheelsControl::onGround() {
    if (CheckForGround* g = groundChecker.get()) return g->isOnGround;
    warnMissing("ground sensor");
    return false;
}

// A non-null result also proves that backTireHinge is set, which accelerateFunction relies on when
// it uses the hinge unchecked.
Body* WheelsControl::backTire() {
    HingeJoint* hinge = backTireHinge.get();
    Body* tire = hinge ? hinge->body() : nullptr;
    if (!tire) warnMissing("back tire hinge with a body");
    return tire;
}

Body* WheelsControl::frame(const char* why) {
    Body* b = bikeBody.get();
    if (!b) warnMissing(std::string("frame body to ") + why);
    return b;
}

void WheelsControl::onFrame() {
    if (levelOver()) return;
    keyInput();
}

void WheelsControl::keyInput() {
    const Input& in = engineRef().input();
    followKey(in, Key::Right, goRight);
    followKey(in, Key::Left, goLeft);
    followKey(in, Key::Z, leanBack, [this] { stopLean(); });
    followKey(in, Key::C, leanForward, [this] { stopLean(); });
    if (in.keyDown(Key::Space)) doJump();
}

void WheelsControl::onPhysicsStep() {
    if (levelOver()) {
        // Checked in every step after the end, so a late Wheels_Sound_enable(true) is undone by
        // the next step.
        if (auto* s = entity()->get<SoundSource>(); s && s->enabled()) s->setEnabled(false);
        return;
    }
    accelerateFunction();
    brake_backTire_When_Not_Ground();
    pider_rotate();
    leanBackFunction();
    leanForwardFunction();
    OnUpdate_PlaySound();
}

// Right wins when both directions are held on the ground. Spin to the right is negative: with the
// defaults, -700 is added in each step while the spin is above -500, and nothing more from -500
// on. Left mirrors this with +700 below +500.
void WheelsControl::accelerateFunction() {
    Body* tire = backTire();
    if (!tire) return;
    const float v = tire->angularVelocity();
    if (goRight && onGround()) {
        if (v > maxBackTireTorque) tire->addTorque(WheelsRight_TorqueStep);
    } else if (goLeft && onGround()) {
        if (v < -maxBackTireTorque) tire->addTorque(WheelsLeft_TorqueStep);
    } else {
        backTireHinge->setUseMotor(false);
    }
}

void WheelsControl::brake_backTire_When_Not_Ground() {
    if (onGround()) return;
    Body* tire = backTire();
    if (!tire) return;
    const float v = tire->angularVelocity();
    const float dv = brakeStep * deltaTime();
    // With brakeStep 10 and a step of 0.02 s, a spin of 100 falls to 99.8, then 99.6. Below 10 it
    // is set straight to zero, which also keeps the subtraction from carrying a slow spin past
    // zero and reversing it.
    if (std::abs(v) < brakeStep)
        tire->setAngularVelocity(0.f);
    else if (v > 0.f)
        tire->setAngularVelocity(v - dv);
    else
        tire->setAngularVelocity(v + dv);
}

void WheelsControl::pider_rotate() {
    if (!isPiderEnable) return;
    HingeJoint* crank = piderHinge.get();
    if (!crank) {
        warnMissing("pedal crank hinge");
        return;
    }
    if (!onGround()) {
        // Switching the motor off alone would let the crank coast, so its spin is zeroed as well.
        crank->setUseMotor(false);
        if (Body* b = crank->body())
            b->setAngularVelocity(0.f);
        else
            warnMissing("pedal crank body");
        return;
    }
    Body* tire = backTire();
    if (!tire) return;
    // The hinge keeps its maximum torque; only the switch and the speed change.
    crank->setUseMotor(true);
    // The motor speed has the opposite sign to the tire's spin: -500 with ratio 3 asks for 1500.
    crank->setMotorSpeed(-(tire->angularVelocity() * speed_Ratio));
}

void WheelsControl::leanBackFunction() {
    if (!leanBack) {
        leanBackOn = false;
        return;
    }
    // Set even when the speed limit below withholds the torque; it records the request, not the
    // push.
    leanBackOn = true;
    if (Body* b = frame("lean"); b && b->angularVelocity() < bikeBody_AngularVel_Max)
        b->addTorque(torqueForce_Left);
}

void WheelsControl::leanForwardFunction() {
    if (!leanForward) {
        leanForwardOn = false;
        return;
    }
    leanForwardOn = true;
    // torqueForce_Right is stored as a positive size and negated here, unlike
    // WheelsRight_TorqueStep, which carries its own sign.
    if (Body* b = frame("lean"); b && b->angularVelocity() > -bikeBody_AngularVel_Max)
        b->addTorque(-torqueForce_Right);
}

void WheelsControl::OnUpdate_PlaySound() {
    auto* s = entity()->get<SoundSource>();
    Body* tire = backTire();
    if (!s || !tire) return;
    // Both directions sound alike: a spin of 250 gives pitch 1.5, 500 gives 3, and anything faster
    // stays at 3.
    s->setPitch(std::clamp(std::abs(tire->angularVelocity()) / kTopPitchSpin * kTopPitch, 0.f, kTopPitch));
}

void WheelsControl::stopLean() {
    leanBack = leanForward = false;
    stopRotate_after_Lean();
}

void WheelsControl::stopRotate_after_Lean() {
    // These flags change only in the physics step, so they still tell what the last step saw, not
    // what stopLean has just cleared. The spin is zeroed only if that step had no lean request.
    if (leanForwardOn || leanBackOn) return;
    if (Body* b = frame("stop")) b->setAngularVelocity(0.f);
}

void WheelsControl::doJump() {
    if (!isJumpEnable) return;
    const float now = float(time());
    // The pause keeps a repeated command from adding Force_jump again while the sensor still
    // reports ground.
    if (now - time_After_Jumping < Delta_time_To_Jump_next || !onGround()) return;
    time_After_Jumping = now;
    if (Body* b = entity()->get<Body>())
        b->addForce({0.f, Force_jump});
    else
        warnMissing("body to jump with");
    if (SoundManager::instance)
        SoundManager::instance->soundTach();
    else
        warnMissing("sound manager for the jump");
}

void WheelsControl::Wheels_Sound_enable(bool _isEnable) {
    if (auto* s = entity()->get<SoundSource>())
        s->setEnabled(_isEnable);
    else
        warnMissing("rolling sound source");
}

} // namespace tr
