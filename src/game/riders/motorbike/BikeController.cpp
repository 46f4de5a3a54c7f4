#include "game/riders/motorbike/BikeController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/riders/common/CheckForGround.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/services/Services.h"

namespace tr {

void BikeController::describe(TypeBuilder<BikeController>& t) {
    t.field("maxBackTireTorque", &BikeController::maxBackTireTorque)
        .field("maxPiderSpeed", &BikeController::maxPiderSpeed)
        .field("BackTireTorqueStep", &BikeController::BackTireTorqueStep)
        .field("speedStepMinus", &BikeController::speedStepMinus)
        .field("piderSpeedStepPlus", &BikeController::piderSpeedStepPlus)
        .field("brakeStep", &BikeController::brakeStep)
        .field("torqgueForce", &BikeController::torqgueForce)
        .field("backTire", &BikeController::backTire)
        .field("pider", &BikeController::pider)
        .field("bikeBody", &BikeController::bikeBody)
        .field("groundChecker", &BikeController::groundChecker)
        .field("bike1", &BikeController::bike1)
        .field("bike2", &BikeController::bike2)
        .field("bike3", &BikeController::bike3)
        .field("myBikeNumber", &BikeController::myBikeNumber)
        .field("freeSpinSound", &BikeController::freeSpinSound)
        .field("ridingSound", &BikeController::ridingSound)
        .field("fallingSound", &BikeController::fallingSound);
    t.handler("doAccelerate", &BikeController::doAccelerate)
        .handler("stopAccelerate", &BikeController::stopAccelerate)
        .handler("doBrake", &BikeController::doBrake)
        .handler("stopBrake", &BikeController::stopBrake)
        .handler("doLeanBack", &BikeController::doLeanBack)
        .handler("stopLeanBack", &BikeController::stopLeanBack)
        .handler("doLeanForward", &BikeController::doLeanForward)
        .handler("stopLeanForward", &BikeController::stopLeanForward)
        .handler("callStartTimer", &BikeController::callStartTimer)
        .handler("stopSounds", &BikeController::stopSounds);
}

namespace {
constexpr float kSoundPeriod = 0.2f;
// At or below this speed of the back tire (m/s) the engine is silent.
constexpr float kSilentSpeed = 10.f;
// Crash sound volume; the source clamps it to full.
constexpr float kCrashVolume = 10.f;
} // namespace

void BikeController::onStart() {
    // The engine runs a fixed physics step and paces the window at its own rate, so there is no
    // frame rate to ask for here.
    if (!showSelectedBike()) return;
    readHeldKeys();
    startRoutine(soundLoop());
}

// A bike that arrives while keys are down (the revive's fresh bike, the chosen model put in place)
// never sees those keys go down: without this the player holding the throttle through the revive
// would sit still until he let go and pressed again. A control already held by a touch button stays.
void BikeController::readHeldKeys() {
    const Input& in = engineRef().input();
    accelerate = accelerate || in.key(Key::Right);
    brake = brake || in.key(Key::Left);
    leanBack = leanBack || in.key(Key::Z);
    leanForward = leanForward || in.key(Key::C);
}

Entity* BikeController::showSelectedBike() {
    const int selected = Services::storage().get(kSelectedKey, 1);
    if (selected == myBikeNumber) return entity();
    const TemplateRef* pick = selected == 1   ? &bike1
                              : selected == 2 ? &bike2
                              : selected == 3 ? &bike3
                                              : nullptr;
    // A stored number without a model (a damaged save) or a model left unset keeps this bike:
    // a track without any bike could only be quit.
    if (!pick || !pick->tmpl) {
        Log::get().warn("BikeController on " + entity()->path() + ": no bike model " +
                        std::to_string(selected) + "; this bike rides instead");
        return entity();
    }
    Entity* placed = engineRef().instantiate(pick->tmpl, entity()->position());
    BikeController* other = placed ? placed->get<BikeController>() : nullptr;
    // The model put in place must be the one asked for, or it would replace itself in turn, bike
    // after bike, for ever.
    if (!other || other->myBikeNumber != selected) {
        Log::get().warn("BikeController on " + entity()->path() + ": template " + pick->name +
                        " is not bike model " + std::to_string(selected) + "; this bike rides instead");
        if (placed) placed->destroy();
        return entity();
    }
    other->maxBackTireTorque = maxBackTireTorque;
    other->maxPiderSpeed = maxPiderSpeed;
    other->BackTireTorqueStep = BackTireTorqueStep;
    other->speedStepMinus = speedStepMinus;
    other->piderSpeedStepPlus = piderSpeedStepPlus;
    other->brakeStep = brakeStep;
    other->torqgueForce = torqgueForce;
    // Under this bike's name, so what the level points at it (the camera) finds the new one.
    placed->setName(entity()->name());
    Log::get().info("bike model " + std::to_string(myBikeNumber) + " replaced by model " +
                    std::to_string(selected));
    replaced_ = true;
    entity()->destroy();
    return nullptr;
}

void BikeController::onFrame() {
    if (replaced_) return;
    OnUpdate_Keyboard();
}

void BikeController::OnUpdate_Keyboard() {
    const Input& in = engineRef().input();
    if (in.keyDown(Key::Right)) accelerate = true;
    if (in.keyUp(Key::Right)) accelerate = false;
    if (in.keyDown(Key::Left)) brake = true;
    if (in.keyUp(Key::Left)) brake = false;
    if (in.keyDown(Key::Z)) leanBack = true;
    if (in.keyUp(Key::Z)) leanBack = false;
    if (in.keyDown(Key::C)) leanForward = true;
    if (in.keyUp(Key::C)) leanForward = false;
}

bool BikeController::onGround() const {
    if (CheckForGround* g = groundChecker.get()) return g->isOnGroundCheck();
    return false;
}

Body* BikeController::backTireBody() const {
    HingeJoint* j = backTire.get();
    return j ? j->entity()->get<Body>() : nullptr;
}

void BikeController::onPhysicsStep() {
    if (replaced_ || crashed) return;
    const float dt = deltaTime();
    Accelerate(dt);
    Brake(dt);
    Lean();
}

void BikeController::Accelerate(float dt) {
    HingeJoint* p = pider.get();
    if (accelerate && !brakeOn && onGround()) {
        playerStarted = true;
        if (Body* tire = backTireBody(); tire && tire->angularVelocity() > float(maxBackTireTorque))
            tire->addTorque(BackTireTorqueStep);
        if (p) {
            p->setUseMotor(true);
            p->setMotorSpeed(
                std::min(p->motorSpeed() + float(piderSpeedStepPlus) * dt, float(maxPiderSpeed)));
        }
    } else {
        if (p) {
            p->setMotorSpeed(std::max(p->motorSpeed() - float(speedStepMinus) * dt, 0.f));
            p->setUseMotor(false);
        }
        if (HingeJoint* b = backTire.get()) b->setUseMotor(false);
    }
}

void BikeController::Brake(float dt) {
    Body* body = bikeBody.get();
    if (brake && onGround()) {
        if (HingeJoint* b = backTire.get()) b->setUseMotor(false);
        brakeOn = true;
        if (body) body->setLinearDrag(body->linearDrag() + float(brakeStep) * dt);
    } else {
        brakeOn = false;
        if (body) body->setLinearDrag(0.f);
    }
}

void BikeController::Lean() {
    Body* body = bikeBody.get();
    if (!body) return;
    if (leanBack) body->addTorque(torqgueForce);
    if (leanForward) body->addTorque(-torqgueForce);
}

void BikeController::stopSounds() {
    levelFinished = true;
    if (auto* source = entity()->get<SoundSource>()) source->stop();
}

Routine BikeController::soundLoop() {
    for (;;) {
        playSound();
        co_await wait(kSoundPeriod);
    }
}

void BikeController::playSound() {
    if (crashedSoundPlaying || levelFinished) return;
    auto* source = entity()->get<SoundSource>();
    if (!source) {
        Log::get().warn("BikeController on " + entity()->path() + " has no sound source");
        return;
    }
    if (crashed) {
        source->stop();
        source->setVolume(kCrashVolume);
        source->playOneShot(fallingSound);
        crashedSoundPlaying = true;
        return;
    }
    if (!playerStarted) return;
    Body* tire = backTireBody();
    const float speed = tire ? glm::length(tire->velocity()) : 0.f;
    if (speed <= kSilentSpeed) {
        source->stop();
        return;
    }
    const bool grounded = onGround();
    if (!grounded && !freeSpinSoundIsPlaying) {
        Log::get().info("sound freeSpin ");
        source->stop();
        source->setClip(freeSpinSound);
        source->play();
        freeSpinSoundIsPlaying = true;
        ridingSoundIsPlaying = false;
    } else if (grounded && !ridingSoundIsPlaying) {
        Log::get().info("sound riding ");
        source->stop();
        source->setClip(ridingSound);
        source->play();
        ridingSoundIsPlaying = true;
        freeSpinSoundIsPlaying = false;
    }
}

void BikeController::onTriggerEnter(Collider& other) { archTriggered(other.entity()); }

void BikeController::onContactEnter(const Collision& c) {
    archTriggered(c.otherCollider && c.otherCollider->alive() ? c.otherCollider->entity() : c.other);
}

void BikeController::archTriggered(Entity* other) {
    if (replaced_ || !other || other->tag() != "archplatform") return;
    glm::vec3 p = entity()->position();
    p.x = other->position().x;
    entity()->setPosition(p);
    Log::get().info("arch triggered");
}

} // namespace tr
