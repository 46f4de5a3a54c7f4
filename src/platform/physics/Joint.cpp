/*
 * Carries a joint component from registration with the physics world to its end. syncIn() resolves
 * the two bodies, measures what is still unmeasured, builds a Frame and hands it to the subclass's
 * create(); checkBreak() later compares the reaction force with the limit. Settings that need a
 * new Box2D joint only destroy the old one, and a later syncIn() builds the next. measured_
 * decides whether that one keeps the earlier anchors and reference angle or takes them afresh.
 */
#include "platform/physics/Joint.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {

using phys::toB2;
using phys::toGlm;

Joint::~Joint() {
    if (world_ && !world_->closing()) {
        destroyJoint();
        world_->remove(this);
    }
}

Body* Joint::body() const { return entity() ? entity()->get<Body>() : nullptr; }

void Joint::onAttached() {
    if (world_ || !entity()->alive()) return;
    world_ = &scene()->ext<PhysicsWorld>();
    world_->add(this);
    // Made at the next step, once every body of a freshly loaded tree exists and code adding the
    // joint has set it up.
}

// Going live needs no work here, because syncIn() checks isActiveAndEnabled() itself.
void Joint::onLiveChanged(bool live) {
    if (!live) destroyJoint();
}

void Joint::onDestroying() {
    if (!world_) return;
    destroyJoint();
    world_->remove(this);
    world_ = nullptr;
}

// Box2D has already freed the joint, so the pointer is only dropped. The component stays
// registered and keeps its measurements.
void Joint::jointGone() {
    joint_ = nullptr;
    if (world_) world_->jointsChanged();
}

void Joint::worldGone() {
    joint_ = nullptr;
    world_ = nullptr;
}

void Joint::destroyJoint() {
    if (!joint_) return;
    if (world_ && !world_->closing()) {
        world_->box2d().DestroyJoint(joint_);
        world_->jointsChanged();
    }
    joint_ = nullptr;
}

// With joint_ null, syncIn() builds again, so several setters in a row cost one new joint.
void Joint::remake() { destroyJoint(); }

// Only the latest message is remembered, which keeps a repeated syncIn() failure from filling the
// log. syncIn() clears it once the bodies are usable, so a later relapse is reported again.
void Joint::warnOnce(const std::string& problem) {
    if (problem == warned_) return;
    warned_ = problem;
    Log::get().warn("physics: " + entity()->path() + ": " + std::string(typeName()) + " " + problem);
}

b2Vec2 Joint::axisIn(glm::vec2 localAxis, const b2Body* body) const {
    glm::vec3 w = entity()->transformDirection({localAxis.x, localAxis.y, 0.f});
    b2Vec2 a = body->GetLocalVector(b2Vec2(w.x, w.y));
    if (a.Normalize() < 1e-6f) return b2Vec2(1.f, 0.f);
    return a;
}

void Joint::syncIn() {
    if (!world_ || joint_ || broken_ || !isActiveAndEnabled()) return;
    Body* a = body();
    if (!a) {
        warnOnce("needs a Body on its own entity");
        return;
    }
    Body* b = connected_.get();
    // A reference that was set but no longer resolves must not be taken for an unset one, which
    // would pin the body to the world.
    if (!connected_.unset() && !b) {
        warnOnce("lost its connected body");
        return;
    }
    if (b == a) {
        warnOnce("cannot connect a body to itself");
        return;
    }
    if (!a->box2d() || (b && !b->box2d()) || a->frozen() || (b && b->frozen())) return;
    warned_.clear();
    Frame f;
    f.a = a->box2d();
    f.b = b ? b->box2d() : world_->groundBody();
    const glm::vec3 wa = entity()->transformPoint({anchor_.x, anchor_.y, 0.f});
    if (!measured_) {
        if (autoConnectedAnchor_) {
            glm::vec3 local = b ? b->entity()->inverseTransformPoint(wa) : wa;
            connectedAnchor_ = {local.x, local.y};
        }
        referenceAngle_ = f.b->GetAngle() - f.a->GetAngle();
    }
    const glm::vec3 wb = b ? b->entity()->transformPoint({connectedAnchor_.x, connectedAnchor_.y, 0.f})
                           : glm::vec3(connectedAnchor_, 0.f);
    f.localA = f.a->GetLocalPoint(b2Vec2(wa.x, wa.y));
    f.localB = f.b->GetLocalPoint(b2Vec2(wb.x, wb.y));
    // Box2D counts whole turns: pick the turn of the reference that puts the joint's angle nearest
    // the middle of its range, so a limb that spun while let go does not unwind when caught again.
    const float rel = f.b->GetAngle() - f.a->GetAngle();
    const float turn = 2.f * phys::kPi;
    // If b is 370 degrees ahead of a, with reference and middle both 0, one turn is added and the
    // joint starts at 10 degrees instead of 370.
    f.referenceAngle = referenceAngle_ + turn * std::round((rel - angleMiddle() - referenceAngle_) / turn);
    if (!measured_) {
        // Needs the finished anchors in f, and must come before create(), which may use the
        // measured length.
        measure(f);
        measured_ = true;
    }
    joint_ = create(world_->box2d(), f);
    if (!joint_) return;
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    world_->jointsChanged();
}

void Joint::checkBreak() {
    if (!joint_ || !std::isfinite(breakForce_)) return;
    // Box2D scales the last step's impulse by the inverse step: 0.5 newton-seconds at 60 steps per
    // second is 30 newtons.
    if (joint_->GetReactionForce(world_->invDt()).Length() <= breakForce_) return;
    // Set before the event goes out, so listeners already see the joint broken and disconnected,
    // and syncIn() will not rebuild it.
    broken_ = true;
    destroyJoint();
    world_->events().jointBroke(*this);
}

glm::vec2 Joint::reactionForce() const {
    return joint_ && world_ ? toGlm(joint_->GetReactionForce(world_->invDt())) : glm::vec2(0.f);
}

float Joint::reactionTorque() const {
    return joint_ && world_ ? joint_->GetReactionTorque(world_->invDt()) : 0.f;
}

// Settings --------------------------------------------------------------------------------------------

void Joint::setConnectedBody(Body* other) {
    connected_ = Ref<Body>(other);
    measured_ = false;
    remake();
}

void Joint::setAnchor(glm::vec2 local) {
    if (!phys::finite(local)) return;
    anchor_ = local;
    measured_ = false;
    remake();
}

// measured_ is left alone, so a reference angle already taken survives the rebuild.
void Joint::setConnectedAnchor(glm::vec2 p) {
    if (!phys::finite(p)) return;
    connectedAnchor_ = p;
    autoConnectedAnchor_ = false;
    remake();
}

void Joint::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    remake();
}

void Joint::setBreakForce(float newtons) {
    // Written as a negation so that NaN is refused too; infinity passes and turns breaking off.
    if (!(newtons > 0.f)) return;
    breakForce_ = newtons;
    if (world_) world_->jointsChanged();
}

float Joint::anchorDistance(const Frame& f) {
    return b2Distance(f.a->GetWorldPoint(f.localA), f.b->GetWorldPoint(f.localB));
}

b2DistanceJointDef Joint::distanceDef(const Frame& f, float length, float measured) const {
    b2DistanceJointDef d;
    d.bodyA = f.a;
    d.bodyB = f.b;
    d.localAnchorA = f.localA;
    d.localAnchorB = f.localB;
    d.collideConnected = enableCollision_;
    d.length = length >= 0.f ? length : measured;
    return d;
}

} // namespace tr
