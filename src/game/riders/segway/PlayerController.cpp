/*
 * Carries the rider from input to physics. Until the level is lost or won, each frame reads the
 * keys, probes for ground, settles a landing and then applies the sideways push, in that order, so
 * a key acts on the ground state of the frame before. The physics step moves the crawl and the
 * hum's pitch and does not check whether the level has ended. isMan_Alone switches the four key
 * handlers from the scooter to the man on the ground, and onStart has to fill myMotor before
 * setSpeed can give the wheel its torque.
 */
#include "game/riders/segway/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
#include "game/riders/segway/BodyPartController.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelJoint.h"

namespace tr {

void PlayerController::describe(TypeBuilder<PlayerController>& t) {
    // Only tunables and references are registered. Run state such as isJumping, ArrowCount or
    // myMotor is left out and keeps the header's defaults until onStart or play changes it.
    t.field("Total_Blood_Effect", &PlayerController::Total_Blood_Effect)
        .field("Ahh_Clips", &PlayerController::Ahh_Clips)
        .field("Force_jump", &PlayerController::Force_jump)
        .field("myWheel", &PlayerController::myWheel)
        .field("Speed_wheel", &PlayerController::Speed_wheel)
        .field("Force_Impulse_Not_Grounded", &PlayerController::Force_Impulse_Not_Grounded)
        .field("SegwayBody", &PlayerController::SegwayBody)
        .field("SegwayWheels", &PlayerController::SegwayWheels)
        .field("objHead", &PlayerController::objHead)
        .field("objBody", &PlayerController::objBody)
        .field("objArmUpper_R", &PlayerController::objArmUpper_R)
        .field("objArmLower_R", &PlayerController::objArmLower_R)
        .field("objHand_R", &PlayerController::objHand_R)
        .field("objArmUpper_L", &PlayerController::objArmUpper_L)
        .field("objArmLower_L", &PlayerController::objArmLower_L)
        .field("objHand_L", &PlayerController::objHand_L)
        .field("objLegUpper_R", &PlayerController::objLegUpper_R)
        .field("objLegLower_R", &PlayerController::objLegLower_R)
        .field("objFoot_R", &PlayerController::objFoot_R)
        .field("objLegUpper_L", &PlayerController::objLegUpper_L)
        .field("objLegLower_L", &PlayerController::objLegLower_L)
        .field("objFoot_L", &PlayerController::objFoot_L)
        .field("Speed_Creep_Alone", &PlayerController::Speed_Creep_Alone)
        .field("Creep_Ani_Delay", &PlayerController::Creep_Ani_Delay)
        .field("groundPoints", &PlayerController::groundPoints)
        .field("groundHand_Creep_Points", &PlayerController::groundHand_Creep_Points)
        .field("groundRadius", &PlayerController::groundRadius)
        .field("whatIsGround", &PlayerController::whatIsGround)
        .field("Force_Break_When_Grounded", &PlayerController::Force_Break_When_Grounded)
        .field("bodyList", &PlayerController::bodyList)
        .field("ArrowToDie", &PlayerController::ArrowToDie);
    t.handler("keyLeft", &PlayerController::keyLeft)
        .handler("keyRight", &PlayerController::keyRight)
        .handler("keyJump", &PlayerController::keyJump)
        .handler("keyOff", &PlayerController::keyOff);
}

namespace {
constexpr float kLandingGrace = 0.3f; // seconds after take-off in which ground does not end a jump
constexpr float kHumTopSpin = 700.f;  // wheel spin (deg/s) at which the hum reaches its top pitch
constexpr float kHumTopPitch = 3.f;
} // namespace

// The last rider created takes the static reference over from an earlier one.
void PlayerController::onCreated() { instance = this; }

void PlayerController::onStart() {
    Body_out = engineRef().findWithTag("Finish");
    // Play goes on without the container: moveOut then logs and leaves each severed part under its
    // present parent.
    if (!Body_out) Log::get().warn("PlayerController: no entity tagged Finish to hold severed parts");
    if (WheelJoint* w = myWheel.get()) {
        // The torque is kept because setSpeed writes it back with each change of speed.
        myMotor.motorSpeed = w->motorSpeed();
        myMotor.maxMotorTorque = w->maxMotorTorque();
    } else {
        Log::get().warn("PlayerController on " + entity()->path() + " has no wheel joint");
    }
    // Read once, so a later change of the setting does not reach this rider.
    isBlood = GlobalValue::isBlood;
    // Filled in bodyList's own order, since part() looks both lists up by the same id.
    hadPart_.clear();
    for (const auto& p : bodyList) hadPart_.push_back(p.get() != nullptr);
}

bool PlayerController::gameOver() const {
    // Without a manager the game counts as still running.
    GameManager* gm = GameManager::instance.get();
    return gm && gm->isGameOver;
}

void PlayerController::onFrame() {
    if (GameManager* gm = GameManager::instance.get(); gm && (gm->isGameOver || gm->isVictory)) return;
    OnUpdate_Keyboard();
    // Probed after the keys, so it overwrites the false that keyJump has just set if the wheels
    // still touch; isJumping and the landing grace carry the jump through those frames.
    isGrounded = CheckGrounded(isMan_Alone ? groundHand_Creep_Points : groundPoints);
    OnUpdate_Landing();
    OnUpdate_AirSteering();
}

void PlayerController::onPhysicsStep() {
    OnUpdate_Creep();
    OnUpdate_HumPitch();
}

void PlayerController::OnUpdate_Keyboard() {
    const Input& in = engineRef().input();
    // One control per frame, in this order; a held key does nothing more until it is released.
    // Up is the jump key as well as Space, for players who keep their hand on the arrows.
    if (in.keyDown(Key::Left))
        keyLeft();
    else if (in.keyDown(Key::Right))
        keyRight();
    else if (in.keyDown(Key::Space) || in.keyDown(Key::Up))
        keyJump();
    else if (in.keyUp(Key::Left) || in.keyUp(Key::Right))
        keyOff();
    // Thrown off with an arrow still held from the ride, he crawls on without a second press:
    // a player keeps holding Right and must not find the man lying there for no reason.
    if (isMan_Alone && !isCreep_Alone) {
        // When one arrow is released while the other is held, keyOff has just cleared
        // isCreep_Alone, and the crawl goes on in the held direction within the same frame. The
        // handler sets the flag again, which closes this block.
        if (in.key(Key::Right))
            keyRight();
        else if (in.key(Key::Left))
            keyLeft();
    }
}

void PlayerController::keyLeft() {
    if (isMan_Alone) {
        isCreep_Alone = true;
        isLeft_Creep_Alone = true;
        getUpToCrawl();
    } else if (isGrounded) {
        // A positive motor speed rolls left and a negative one right: with the default 1500, Left
        // asks for 1500 and Right for -1500 degrees per second.
        setSpeed(Speed_wheel);
    } else {
        // OnUpdate_AirSteering pushes for as long as this is set; keyOff clears it while he still
        // rides.
        isForce_Impulse_Not_Grounded_Enable = true;
        isLeft_Not_Grounded = true;
    }
}

void PlayerController::keyRight() {
    Log::get().info("key Right");
    if (isMan_Alone) {
        isCreep_Alone = true;
        isLeft_Creep_Alone = false;
        getUpToCrawl();
    } else if (isGrounded) {
        setSpeed(-Speed_wheel);
    } else {
        isForce_Impulse_Not_Grounded_Enable = true;
        isLeft_Not_Grounded = false;
    }
}

void PlayerController::keyJump() {
    if (isMan_Alone) {
        Get_UpsideDown_Alone();
        return;
    }
    if (!isGrounded) return;
    // Refuses a second jump call that comes before the next ground probe.
    isGrounded = false;
    isJumping = true;
    time_After_Jumping = float(time());
    if (Body* body = rootBody()) {
        glm::vec3 up = entity()->up();
        // The force follows the rider's own up, so a lean turns into a slanted leap: tilted 30
        // degrees to the left, the default 200 becomes about (-100, 173).
        body->addForce(glm::vec2(up.x, up.y) * Force_jump);
    }
    if (SoundManager::instance) SoundManager::instance->soundTach();
}

void PlayerController::keyOff() {
    if (isMan_Alone) {
        isCreep_Alone = false;
        return;
    }
    setSpeed(0.f);
    isForce_Impulse_Not_Grounded_Enable = false;
}

void PlayerController::setSpeed(float speed) {
    WheelJoint* wheel = myWheel.get();
    if (!wheel) {
        Log::get().warn("PlayerController: no wheel joint to drive");
        return;
    }
    Body* wheelBody = wheel->connectedBody();
    myMotor.motorSpeed = speed;
    if (speed != 0.f) {
        // The freeze left by the last stop has to go first, or the motor would drive a wheel that
        // cannot rotate.
        if (wheelBody) wheelBody->setFreezeRotation(false);
        wheel->setMotorSpeed(myMotor.motorSpeed);
        wheel->setMaxMotorTorque(myMotor.maxMotorTorque);
    } else {
        wheel->setMotorSpeed(0.f);
        wheel->setMaxMotorTorque(myMotor.maxMotorTorque);
        // A locked wheel is the scooter's brake.
        if (wheelBody) wheelBody->setFreezeRotation(true);
    }
}

bool PlayerController::CheckGrounded(const std::vector<Ref<Entity>>& points) {
    Scene* s = scene();
    if (!s) return false;
    std::uint32_t mask = 0;
    // Each layer number becomes one bit, so layer 3 gives 1 << 3 = 8. Numbers outside 0 to 31 are
    // skipped because such a shift is undefined.
    for (int layer : whatIsGround)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    PhysicsWorld& world = s->ext<PhysicsWorld>();
    // One touching point is enough; with an empty list or no live point the answer is false.
    for (auto& p : points) {
        Entity* point = p.get();
        if (!point) continue;
        glm::vec3 at = point->position();
        // Trigger areas (camera zones, the finish) are not ground to stand on.
        if (world.anyOverlapCircle({at.x, at.y}, groundRadius, mask, false, entity())) return true;
    }
    return false;
}

void PlayerController::OnUpdate_Landing() {
    const float now = float(time());
    // Rolling off an edge counts as a jump too, so that the fall ends in a landing with its sound
    // and possible injury.
    if (!isJumping && !isGrounded) {
        isJumping = true;
        time_After_Jumping = now;
    }
    Body* body = rootBody();
    const float vy = body ? body->velocity().y : 0.f;
    // After a take-off at 10.0 s, a touch at 10.2 s is passed over and one at 10.4 s ends the
    // jump, provided he is not moving upwards. Clearing isJumping makes each landing count once.
    if (isJumping && isGrounded && vy <= 0.f && now - time_After_Jumping > kLandingGrace) {
        isJumping = false;
        if (SoundManager::instance) SoundManager::instance->soundTouch();
        // Falling speed is negative: with the default 18, touching down at -20 costs a leg and at
        // -10 only makes the sound.
        if (vy <= -Force_Break_When_Grounded && isBlood) Cut_Foot_When_Grounded();
        // A drive key pressed in the air (at the very start, the rider drops onto the ground)
        // only steered; once the wheels touch down, the held key drives.
        if (!isMan_Alone) {
            // The lone man is left out because OnUpdate_Keyboard picks up his held arrow itself.
            const Input& in = engineRef().input();
            if (in.key(Key::Right))
                keyRight();
            else if (in.key(Key::Left))
                keyLeft();
        }
    }
}

void PlayerController::OnUpdate_AirSteering() {
    if (!isForce_Impulse_Not_Grounded_Enable) return;
    // Applied once per frame, so the pushes add up: five frames at the default 10 give 50 to one
    // side.
    if (Body* body = rootBody())
        body->addImpulse(
            {isLeft_Not_Grounded ? -Force_Impulse_Not_Grounded : Force_Impulse_Not_Grounded, 0.f});
}

void PlayerController::OnUpdate_HumPitch() {
    auto* hum = entity()->get<SoundSource>();
    if (!hum) return;
    if (isMan_Alone) {
        if (hum->pitch != 0.f) hum->setPitch(0.f);
        return;
    }
    Body* wheelBody = nullptr;
    if (WheelJoint* w = myWheel.get()) wheelBody = w->connectedBody();
    // Falls back on the wheel entity's own body when the joint is gone or has no body connected.
    if (!wheelBody && SegwayWheels) wheelBody = SegwayWheels->get<Body>();
    if (!wheelBody) return;
    const float spin = std::abs(wheelBody->angularVelocity());
    // Both directions sound alike, as the sign is dropped: 350 deg/s gives 350 / 700 * 3 = 1.5,
    // while 1400 would give 6 and is held at 3.
    hum->setPitch(std::clamp(spin / kHumTopSpin * kHumTopPitch, 0.f, kHumTopPitch));
}

// Equal min and max pin the joint at one angle, which is how the self-righting poses his limbs. A
// null joint, as hinge() returns for a lost part, is logged and skipped.
void PlayerController::Change_JointAngleLimits(HingeJoint* joint, float min, float max) {
    if (!joint) {
        Log::get().warn("PlayerController: no hinge joint to limit");
        return;
    }
    myJointAngleLimits.min = min;
    myJointAngleLimits.max = max;
    joint->setLimits(myJointAngleLimits.min, myJointAngleLimits.max);
}

Body* PlayerController::rootBody() const { return entity()->get<Body>(); }

} // namespace tr
