/*
 * Ties an entity to a Box2D body and keeps the two poses in agreement. build() creates the b2Body
 * from the component's settings. After that syncIn() carries moves made on the entity into Box2D
 * before a step, and syncOut() brings the result back after it. Move stamps tell the two
 * directions apart: syncOut() writes without a new stamp, so its own result is not taken for a
 * move. Setters store a value and pass it on if a body exists, refusing bad numbers with a
 * warning. The public side speaks degrees and Box2D radians, so angles are converted wherever they
 * cross.
 */
#include "platform/physics/Body.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {

using phys::kDegToRad;
using phys::kRadToDeg;
using phys::toB2;
using phys::toGlm;

namespace {
b2BodyType box2dType(BodyType t) {
    switch (t) {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// Within 1e-5 m and about 1e-5 radians (the chord between the two rotations' unit vectors).
bool samePose(const b2Transform& a, const b2Transform& b) {
    const float dc = a.q.c - b.q.c, ds = a.q.s - b.q.s;
    // The limits are squared to save a square root: 1e-10 is 1e-5 times 1e-5. Comparing sine and
    // cosine instead of angles means that poses a whole turn apart count as the same.
    return (a.p - b.p).LengthSquared() < 1e-10f && dc * dc + ds * ds < 1e-10f;
}

// Bit for bit: +0 and -0 compare equal but turn into angles of different signs.
bool sameBits(float a, float b) {
    std::uint32_t x, y;
    // memcpy is the well-defined way to read a float's bits; a cast pointer would break the
    // aliasing rules.
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
bool sameBits(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation but differ here. That errs on the harmless side: the caller
    // merely works the angle out again.
    return sameBits(a.w, b.w) && sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// Returns true when the value was refused, so callers write `if (refuse(...)) return;` before they
// change anything.
bool refuse(const Body& b, bool ok, const char* what) {
    if (!ok) Log::get().warn("physics: " + b.entity()->path() + ": ignored a non-finite " + what);
    return !ok;
}
} // namespace

void Body::describe(TypeBuilder<Body>& t) {
    // "type" names the component in a scene file, so the field has a name of its own.
    t.field("bodyType", &Body::type_);
    // These loaders write the members directly and do not touch a b2Body; the values take effect
    // when build() copies them.
    t.fieldWith("mass", "a number above 0",
                [](Body& b, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, b.mass_, 0.f, true, e);
                });
    t.fieldWith("gravityScale", "a finite number",
                [](Body& b, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, b.gravityScale_, -INFINITY, false, e);
                });
    t.fieldWith("linearDrag", "a number >= 0",
                [](Body& b, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, b.linearDrag_, 0.f, false, e);
                });
    t.fieldWith("angularDrag", "a number >= 0",
                [](Body& b, const FieldValue& j, const LoadContext&, std::string& e) {
                    return readNumber(j, b.angularDrag_, 0.f, false, e);
                });
    t.field("freezeRotation", &Body::freezeRotation_);
    t.field("bullet", &Body::bullet_);
    t.field("allowSleep", &Body::allowSleep_);
    t.field("velocity", &Body::velocity_);
    t.field("angularVelocity", &Body::angularVelocity_);
}

Body::~Body() {
    // After onDestroying() or worldGone() world_ is null and nothing is left to do. While the
    // world is closing, its bodies are not touched one by one.
    if (world_ && !world_->closing()) {
        if (body_) world_->box2d().DestroyBody(body_);
        world_->remove(this);
    }
}

// Lifetime --------------------------------------------------------------------------------------------

void Body::onAttached() {
    // The test on world_ makes a repeated call harmless: a second body would otherwise be created
    // for the same entity.
    if (world_ || !entity()->alive()) return;
    world_ = &scene()->ext<PhysicsWorld>();
    // The order counts: build() creates the body through world_, and adoptColliders() needs that
    // body to exist.
    world_->add(this);
    build();
    adoptColliders(entity());
}

void Body::build() {
    Entity* e = entity();
    b2Transform f = phys::entityFrame(*e);
    if (!phys::finite(f.p) || !phys::finite(f.q.GetAngle())) {
        Log::get().warn("physics: " + e->path() + ": a body cannot start at a non-finite pose");
        // Box2D cannot work with NaN or infinite values, so such a body starts at the origin with
        // no rotation.
        f.SetIdentity();
    }
    b2BodyDef def;
    def.type = box2dType(type_);
    def.position = f.p;
    def.angle = f.q.GetAngle();
    def.linearVelocity = toB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.bullet = bullet_;
    def.allowSleep = allowSleep_;
    def.gravityScale = gravityScale_;
    // An inactive component still gets its b2Body, only a disabled one; onLiveChanged() switches
    // it on later.
    def.enabled = isActiveAndEnabled();
    // The way back from a b2Body to its component. It is a raw address, so the component must stay
    // where it is while the body lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->box2d().CreateBody(&def);
    // Remembers the pose just used, so the first syncIn() does not mistake it for a move.
    stamp_ = e->chainMoveStamp();
    readPoseBasis();
    // Both ends of the interpolation start at the same place, otherwise the first frames would
    // show the body sliding in from elsewhere.
    prevPos_ = curPos_ = def.position;
    prevAngle_ = curAngle_ = def.angle;
    massChanged();
}

void Body::adoptColliders(Entity* e) {
    // Inactive branches are skipped together with everything below them.
    if (!e->activeInHierarchy()) return;
    for (Collider* c : e->getAll<Collider>())
        if (c->eventBody() != this || !c->simulated()) c->rebuild();
    for (std::size_t i = 0; i < e->childCount(); ++i) {
        Entity* ch = e->child(i);
        // The walk stops at a child with a Body of its own, because the colliders from there down
        // belong to that one.
        if (ch->alive() && !ch->get<Body>()) adoptColliders(ch);
    }
}

void Body::onLiveChanged(bool live) {
    if (!body_ || !world_ || world_->closing()) return;
    // A frozen body takes the other branch even when it goes live, so it stays out of the
    // simulation.
    if (live && !frozen_) {
        // It may have been moved while out of the simulation.
        b2Transform f = phys::entityFrame(*entity());
        if (phys::finite(f.p) && phys::finite(f.q.GetAngle()) && !samePose(f, body_->GetTransform())) {
            // Keeps Box2D's count of whole turns. With the body at 6.2 and the entity at 0.1
            // radians, the difference of -6.1 wraps to about 0.183, giving about 6.383: the same
            // direction reached by a small turn instead of nearly a full one backwards.
            float a = body_->GetAngle() + phys::wrapPi(f.q.GetAngle() - body_->GetAngle());
            body_->SetTransform(f.p, a);
            // Moving both ends makes this a jump; otherwise interpolation would draw the body
            // gliding from its old place.
            prevPos_ = curPos_ = f.p;
            prevAngle_ = curAngle_ = a;
        }
        stamp_ = entity()->chainMoveStamp();
        readPoseBasis();
        body_->SetEnabled(true);
    } else {
        body_->SetEnabled(false);
    }
    world_->bodiesChanged();
    world_->changed();
}

void Body::onDestroying() {
    if (!world_) return;
    // Kept in a local because world_ is cleared below, before the last calls to the world.
    PhysicsWorld* w = world_;
    std::vector<Collider*> orphans;
    if (body_ && !w->closing()) {
        // The colliders must be collected first, as the fixtures vanish with the body. One
        // collider may own several fixtures; comparing with the last one found drops repeats that
        // sit next to each other in the list.
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
            if (Collider* c = Collider::of(f); c && (orphans.empty() || orphans.back() != c))
                orphans.push_back(c);
        // Its joints and fixtures say goodbye to their components on the way.
        w->box2d().DestroyBody(body_);
    }
    // Cleared before the colliders rebuild, so nothing they ask of this component during that can
    // reach the destroyed b2Body.
    body_ = nullptr;
    w->remove(this);
    world_ = nullptr;
    if (w->closing()) return;
    // Colliders that stay move to the next body up, or stand alone.
    for (Collider* c : orphans)
        if (c->alive()) c->rebuild();
    w->changed();
}

void Body::worldGone() {
    // Only forgets the pointers and destroys nothing. With world_ null the destructor also leaves
    // Box2D alone.
    body_ = nullptr;
    world_ = nullptr;
}

// Synchronisation -------------------------------------------------------------------------------------

void Body::readPoseBasis() {
    Entity* e = entity();
    glm::quat q = e->rotation();
    readPoseBasis(q, zAngleOf(q), e->position().z);
    // lastRotation_ was not refreshed here, so the next syncIn() that sees a move must work the
    // rotation out afresh.
    sameRotation_ = false;
}

void Body::readPoseBasis(const glm::quat& q, float zAngle, float z) {
    if (q.x == 0.f && q.y == 0.f) {
        // A turn about z alone, as nearly every body has: nothing is left once the z angle is
        // taken out, and the sine and cosine it would take to show that are saved.
        tilt_ = glm::quat(1.f, 0.f, 0.f, 0.f);
        tilted_ = false;
        readPoseBasis(z);
        return;
    }
    // Splits the rotation into a turn about z and a remainder, so that zRotation(zAngle) * tilt_
    // gives q again. Physics changes only the first part; syncOut() multiplies the remainder back
    // on, and a sprite or model leaning out of the plane keeps its lean.
    tilt_ = zRotation(-zAngle) * q;
    // A remainder this small is rounding error; treating it as none lets syncOut() write the plain
    // z turn.
    tilted_ = std::abs(tilt_.x) + std::abs(tilt_.y) + std::abs(tilt_.z) > 1e-6f;
    readPoseBasis(z);
}

void Body::readPoseBasis(float z) {
    Entity* e = entity();
    z_ = z;
    // Where the body hangs changes only when entities change parents or bodies come and go: a
    // lift moved every step need not look through its ancestors every step.
    Engine* engine = e->engine();
    // The walk below is skipped while both version numbers match those of the last walk. Without
    // an engine or a world there is nothing to compare, and the walk is done on each call.
    if (engine && world_ && basisTree_ == engine->treeVersion() && basisBodies_ == world_->bodiesVersion())
        return;
    if (engine && world_) {
        basisTree_ = engine->treeVersion();
        basisBodies_ = world_->bodiesVersion();
    }
    int depth = 0;
    bool under = false;
    // depth counts all ancestors, while `under` becomes true at the first one with a Body. An
    // entity two levels down whose grandparent has the body gets depth 2 and under true.
    for (Entity* p = e->parent(); p; p = p->parent()) {
        ++depth;
        if (!under && p->get<Body>()) under = true;
    }
    // The world is told only about a real change, so an ordinary move does not make it redo work
    // that depends on the hierarchy.
    if (depth != depth_ && world_) world_->depthChanged();
    if (under != underBody_ && world_) world_->bodiesChanged();
    depth_ = depth;
    underBody_ = under;
}

void Body::syncIn(float dt) {
    if (!simulated()) return;
    Entity* e = entity();
    std::uint64_t stamp = e->chainMoveStamp();
    // Pushed already in this pass: a follower reached first below its moved parent, or a part
    // below two moved entities. Nothing moves in between.
    if (stamp == stamp_ && framePass_ == world_->syncPass() && frameStamp_ == stamp) return;
    bool moved = stamp != stamp_;
    // A kinematic or static body below a moving body follows it, though physics moves no stamp.
    if (!moved && underBody_ && type_ != BodyType::Dynamic)
        moved = !samePose(phys::entityFrameToCompare(*e), body_->GetTransform());
    if (!moved) return;
    stamp_ = stamp;
    const glm::vec3 pos = e->position();
    const glm::quat rot = e->rotation();
    // A lift or a carried part moves without turning: what comes of the rotation alone (the z
    // angle, the frame's sine and cosine, the tilt) is the same as last time.
    const bool turned = !sameRotation_ || !sameBits(rot, lastRotation_);
    // The cached values are reused only if the cache is valid and the rotation is bit for bit the
    // one it came from.
    if (turned) {
        lastZAngle_ = e->angle();
        lastRot_ = b2Rot(lastZAngle_ * phys::kDegToRad);
        lastFrameAngle_ = lastRot_.GetAngle();
    }
    const float zAngle = lastZAngle_;
    const b2Transform f(b2Vec2(pos.x, pos.y), lastRot_);
    // The angle is finite exactly when the z angle is: sine and cosine of a finite number are.
    if (!phys::finite(f.p) || !phys::finite(zAngle) || !phys::finite(pos.z)) {
        // lastZAngle_ may now hold the bad angle while lastRotation_ still names the older
        // rotation, so the cache must not be trusted next time.
        sameRotation_ = false;
        freeze("was moved to a non-finite pose");
        return;
    }
    if (turned) {
        readPoseBasis(rot, zAngle, pos.z);
        lastRotation_ = rot;
        sameRotation_ = true;
    } else {
        readPoseBasis(pos.z);
    }
    // Marks the push as done for this pass; the early return at the top tests these two stamps.
    frame_ = f;
    frameStamp_ = stamp;
    framePass_ = world_->syncPass();
    // The nearest equivalent angle: Box2D counts whole turns, and joints measure from them. A lift
    // that neither turned nor was turned by Box2D lands where it did last time.
    const float now = body_->GetAngle();
    if (turned || !sameBits(now, lastNow_)) {
        lastNow_ = now;
        // lastFrameAngle_ comes from a sine and cosine and so lies within half a turn of zero,
        // whereas Box2D's angle grows without limit. Adding the wrapped difference to `now`
        // restores the whole turns.
        lastNearest_ = now + phys::wrapPi(lastFrameAngle_ - now);
    }
    const float a = lastNearest_;
    if (type_ == BodyType::Kinematic && body_->IsEnabled()) {
        b2Vec2 d = f.p - body_->GetPosition();
        // Box2D caps a step's travel; beyond that the body jumps instead.
        if (d.Length() < 0.9f * b2_maxTranslation && std::abs(a - now) < 0.9f * b2_maxRotation) {
            // A kinematic body is given the speed that covers the distance in one step, so Box2D
            // sees motion and can push what it touches: 0.1 m in a 0.02 s step needs 5 m/s. dt
            // must be above 0.
            body_->SetLinearVelocity((1.f / dt) * d);
            body_->SetAngularVelocity((a - now) / dt);
            body_->SetAwake(true);
            // Tells syncOut() that these speeds were borrowed for one step and must be replaced by
            // the body's own.
            carrying_ = true;
            return;
        }
    }
    // Everything else is teleported. Box2D does not wake the neighbours of a moved body, so
    // without the calls below a sleeping crate would hang in the air after its floor was moved
    // away.
    body_->SetTransform(f.p, a);
    if (type_ == BodyType::Dynamic)
        body_->SetAwake(true);
    else
        phys::wakeAround(body_);
    prevPos_ = curPos_ = f.p;
    prevAngle_ = curAngle_ = a;
}

void Body::syncOut() {
    if (!simulated()) return;
    if (carrying_) {
        carrying_ = false;
        // Puts back the velocity asked for by setVelocity(); left in place, the borrowed speed
        // would carry the body past its target in the next step.
        body_->SetLinearVelocity(toB2(velocity_));
        body_->SetAngularVelocity(angularVelocity_ * kDegToRad);
    }
    // Done before the early return on purpose: a body that stopped or fell asleep gets equal ends
    // and is drawn at rest.
    prevPos_ = curPos_;
    prevAngle_ = curAngle_;
    if (type_ == BodyType::Static || !body_->IsAwake() || !body_->IsEnabled()) return;
    b2Vec2 p = body_->GetPosition();
    float a = body_->GetAngle();
    // The check comes before curPos_ and curAngle_ are written, so they still hold the last good
    // pose for freeze().
    if (!phys::finite(p, a, body_->GetLinearVelocity())) {
        freeze("left the finite world (a non-finite pose or velocity)");
        return;
    }
    curPos_ = p;
    curAngle_ = a;
    const glm::quat turn = phys::zRotationOf(body_->GetTransform().q);
    // z is not simulated, so the entity gets back the z read by readPoseBasis().
    entity()->setWorldPoseQuiet({p.x, p.y, z_}, tilted_ ? turn * tilt_ : turn);
}

void Body::freeze(const char* why) {
    // The entity is put back without a move stamp: no frame read before this one still holds.
    world_->posesResetQuietly();
    frozen_ = true;
    carrying_ = false;
    // Pose and velocities are all replaced, since a NaN left in any of them would spread in a
    // later step.
    body_->SetTransform(curPos_, curAngle_);
    body_->SetLinearVelocity(b2Vec2(0.f, 0.f));
    body_->SetAngularVelocity(0.f);
    body_->SetEnabled(false);
    // A z that is not finite cannot be put back either; the entity then goes to z 0 with only its
    // turn in the plane.
    if (phys::finite(z_) && phys::finite(tilt_.w) && phys::finite(tilt_.z))
        entity()->setWorldPoseQuiet({curPos_.x, curPos_.y, z_}, zRotation(curAngle_ * kRadToDeg) * tilt_);
    else
        entity()->setWorldPoseQuiet({curPos_.x, curPos_.y, 0.f}, zRotation(curAngle_ * kRadToDeg));
    Log::get().warn("physics: body " + entity()->path() + " " + why + "; frozen at its last good pose");
    world_->changed();
}

void Body::interpolated(float alpha, b2Vec2& position, float& radians) const {
    // alpha 0 gives the previous step and 1 the current one; between x = 1 and x = 2 an alpha of
    // 0.25 gives 1.25. Angles are blended without wrapping, which works because they are kept
    // continuous across whole turns.
    position = prevPos_ + alpha * (curPos_ - prevPos_);
    radians = prevAngle_ + alpha * (curAngle_ - prevAngle_);
}

void Body::massChanged() {
    if (!body_ || !world_ || world_->closing() || type_ != BodyType::Dynamic) return;
    float total = 0.f;
    // First pass: weigh the solid fixtures at their colliders' own densities, to learn how the
    // mass is shared among them.
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        Collider* c = Collider::of(f);
        b2MassData md;
        f->GetShape()->ComputeMass(&md, c ? c->density() : 1.f);
        total += md.mass;
    }
    // Scales the densities so that the sum becomes mass_. With mass_ 6 and two shapes of area 1
    // and 2 at density 1, the total is 3 and k is 2, so the shapes weigh 2 and 4.
    const float k = total > 0.f ? mass_ / total : 0.f;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        Collider* c = Collider::of(f);
        // Sensors get density 0, because Box2D would otherwise count them in the body's mass.
        f->SetDensity(f->IsSensor() ? 0.f : (c ? c->density() : 1.f) * k);
    }
    // SetDensity() alone does not change the body; Box2D adds up mass, centre and inertia again
    // only here.
    body_->ResetMassData();
    if (total <= 0.f) {
        // Nothing solid with an area (only triggers or edges): a point mass that does not turn.
        b2MassData md;
        md.mass = mass_;
        md.center = b2Vec2(0.f, 0.f);
        md.I = 0.f;
        body_->SetMassData(&md);
    }
}

// Settings --------------------------------------------------------------------------------------------

void Body::setType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (type == BodyType::Kinematic) {
        // A kinematic body moves only as told: it does not keep what it had as a dynamic one.
        velocity_ = glm::vec2(0.f);
        angularVelocity_ = 0.f;
    }
    // Before the body exists the member is enough, as build() reads it. When body_ is set world_
    // is set too, which the calls below rely on.
    if (!body_) return;
    body_->SetType(box2dType(type));
    if (type == BodyType::Kinematic) {
        body_->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body_->SetAngularVelocity(0.f);
    }
    // Box2D's SetType() recomputes the mass by itself, so the scaling to mass_ is applied again.
    // For the other two types massChanged() returns at once.
    massChanged();
    world_->bodiesChanged();
    world_->changed();
}

void Body::setMass(float kg) {
    // The finite test is needed as well: a NaN fails `kg <= 0` and would get through.
    if (!phys::finite(kg) || kg <= 0.f) {
        Log::get().warn("physics: " + entity()->path() + ": a mass must be above 0, not " + shortNumber(kg));
        return;
    }
    mass_ = kg;
    massChanged();
}

void Body::setGravityScale(float s) {
    if (refuse(*this, phys::finite(s), "gravity scale")) return;
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // Box2D applies no gravity to a sleeping body, so without waking it a resting body would
        // ignore the new scale.
        body_->SetAwake(true);
    }
}

void Body::setLinearDrag(float d) {
    // Zero is allowed and means no drag. Negative damping would add speed instead of taking it
    // away.
    if (refuse(*this, phys::finite(d) && d >= 0.f, "linear drag")) return;
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Body::setAngularDrag(float d) {
    if (refuse(*this, phys::finite(d) && d >= 0.f, "angular drag")) return;
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Body::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    // When this flag changes, Box2D also stops any spin the body has.
    if (body_) body_->SetFixedRotation(on);
}

void Body::setBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}

void Body::setAllowSleep(bool on) {
    allowSleep_ = on;
    // Turning sleep off wakes a sleeping body in Box2D.
    if (body_) body_->SetSleepingAllowed(on);
}

// Motion ----------------------------------------------------------------------------------------------

glm::vec2 Body::velocity() const { return body_ ? toGlm(body_->GetLinearVelocity()) : velocity_; }

void Body::setVelocity(glm::vec2 v) {
    if (refuse(*this, phys::finite(v), "velocity")) return;
    // Kept besides Box2D's copy: it is the start velocity if no body exists yet, and the one
    // syncOut() restores after carrying a kinematic body.
    velocity_ = v;
    if (!body_) return;
    body_->SetLinearVelocity(toB2(v));
    // Recorded as a velocity that was set, apart from the forces that are added up.
    pushing().set = true;
}

float Body::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    if (refuse(*this, phys::finite(degreesPerSecond), "angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (!body_) return;
    body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    pushing().set = true;
}

glm::vec2 Body::velocityAtPoint(glm::vec2 p) const {
    // Adds the part that comes from spinning: at 2 rad/s about a resting centre, a point 3 m to
    // the right moves at (0, 6). Without a body the spin is left out.
    return body_ ? toGlm(body_->GetLinearVelocityFromWorldPoint(toB2(p))) : velocity_;
}

void Body::addForce(glm::vec2 f, ForceSpace space) {
    if (!simulated() || refuse(*this, phys::finite(f), "force")) return;
    // A local force turns with the body: at 90 degrees a local (1, 0) acts as (0, 1) in the world.
    // The turned value is also what gets recorded.
    b2Vec2 w = space == ForceSpace::Local ? body_->GetWorldVector(toB2(f)) : toB2(f);
    body_->ApplyForceToCenter(w, true);
    pushing().force += toGlm(w);
}

void Body::addForceAtPosition(glm::vec2 f, glm::vec2 p) {
    if (!simulated() || refuse(*this, phys::finite(f) && phys::finite(p), "force")) return;
    body_->ApplyForce(toB2(f), toB2(p), true);
    Push& push = pushing();
    push.force += f;
    // The lever arm runs from the centre of mass, as in Box2D. An arm of (2, 0) with a force of
    // (0, 3) gives a torque of 2 * 3 = 6.
    push.torque += b2Cross(toB2(p) - body_->GetWorldCenter(), toB2(f));
}

void Body::addTorque(float t) {
    if (!simulated() || refuse(*this, phys::finite(t), "torque")) return;
    body_->ApplyTorque(t, true);
    pushing().torque += t;
}

void Body::addImpulse(glm::vec2 i, ForceSpace space) {
    if (!simulated() || refuse(*this, phys::finite(i), "impulse")) return;
    b2Vec2 w = space == ForceSpace::Local ? body_->GetWorldVector(toB2(i)) : toB2(i);
    body_->ApplyLinearImpulseToCenter(w, true);
    // An impulse changes the velocity at once, so it is marked like a set velocity and not added
    // to the force.
    pushing().set = true;
}

void Body::addImpulseAtPosition(glm::vec2 i, glm::vec2 p) {
    if (!simulated() || refuse(*this, phys::finite(i) && phys::finite(p), "impulse")) return;
    body_->ApplyLinearImpulse(toB2(i), toB2(p), true);
    pushing().set = true;
}

void Body::addAngularImpulse(float i) {
    if (!simulated() || refuse(*this, phys::finite(i), "angular impulse")) return;
    body_->ApplyAngularImpulse(i, true);
    pushing().set = true;
}

Body::Push& Body::pushing() {
    const std::uint64_t now = world_ ? world_->stepCount() : 0;
    // The record covers one step. The first push after the step count changes starts from an empty
    // one, so nothing has to clear it after each step.
    if (pushStep_ != now) {
        push_ = Push{};
        pushStep_ = now;
    }
    return push_;
}

const Body::Push* Body::push() const {
    // Null means that nothing was pushed during the current step count; an older record is
    // ignored, not returned.
    return body_ && world_ && pushStep_ == world_->stepCount() ? &push_ : nullptr;
}

// Pose ------------------------------------------------------------------------------------------------

glm::vec2 Body::position() const {
    // The simulated position, not the interpolated one used for drawing.
    if (body_) return toGlm(body_->GetPosition());
    glm::vec3 p = entity()->position();
    return {p.x, p.y};
}

float Body::angle() const { return body_ ? body_->GetAngle() * kRadToDeg : entity()->angle(); }

void Body::setPosition(glm::vec2 p) {
    if (refuse(*this, phys::finite(p), "position")) return;
    // Only the entity is moved here and z is kept. syncIn() passes the move on to Box2D, so until
    // then position() can still return the old place.
    entity()->setPosition({p.x, p.y, entity()->position().z});
}

void Body::setAngle(float degrees) {
    if (refuse(*this, phys::finite(degrees), "angle")) return;
    entity()->setAngle(degrees);
}

glm::vec2 Body::worldCenterOfMass() const { return body_ ? toGlm(body_->GetWorldCenter()) : position(); }
// Box2D gives the inertia about the body's origin, not about its centre of mass.
float Body::inertia() const { return body_ ? body_->GetInertia() : 0.f; }

bool Body::isSleeping() const { return body_ && !body_->IsAwake(); }
void Body::wakeUp() {
    if (body_) body_->SetAwake(true);
}
void Body::sleep() {
    // Putting a body to sleep in Box2D also clears its velocities and pending forces.
    if (body_) body_->SetAwake(false);
}

void Body::solidContacts(std::vector<BodyContact>& out) const {
    out.clear();
    if (!simulated()) return;
    for (b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next) {
        b2Contact* c = edge->contact;
        // Box2D creates a contact as soon as two bounding boxes overlap, so the shapes may not
        // touch yet. Contacts switched off for this step and those with a sensor do not hold
        // anything up either.
        if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() ||
            c->GetFixtureB()->IsSensor())
            continue;
        // Box2D decides which fixture is A, so the body may be on either side, and both the
        // colliders and the normal depend on which.
        const bool ownIsA = c->GetFixtureA()->GetBody() == body_;
        BodyContact bc;
        bc.own = Collider::of(ownIsA ? c->GetFixtureA() : c->GetFixtureB());
        bc.other = Collider::of(ownIsA ? c->GetFixtureB() : c->GetFixtureA());
        if (!bc.own || !bc.other) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const int points = c->GetManifold()->pointCount;
        // Separation is negative where shapes overlap, so it is negated and the deepest point
        // kept: -0.01 and -0.03 give 0.03. Only the first pointCount entries are valid.
        for (int i = 0; i < points; ++i) bc.depth = std::max(bc.depth, -wm.separations[i]);
        // Box2D's normal points from A to B; ours from the other side towards this body.
        bc.normal = toGlm(ownIsA ? -wm.normal : wm.normal);
        out.push_back(bc);
    }
}

} // namespace tr
