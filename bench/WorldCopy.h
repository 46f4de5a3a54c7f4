#pragma once
// A bare Box2D world made from the engine's: the same bodies (pose, velocity, damping, sleep
// state, mass), the same fixtures (shape, density, friction, restitution, sensor flag, filter
// data), the same joints with their current motor and limit settings, the same layer filter, and
// the broad phase an old world has rather than a new one's (the engine's proxy boxes, its contacts
// in its order), but no contact listener and nothing of the engine around it. What the engine's
// step costs on top of this world's step is the engine's bookkeeping.
//
// Lifts, saws and collapsing bars are moved by code, not by Box2D: in the engine a kinematic body
// is carried at the speed that takes it to its next pose, and a static one is set there. A copy
// left alone would keep them still and so do less physics than the engine's world. follow()
// notes how the engine's code-moved bodies went in its last step, and the copy's timed step
// moves its own the same way first, as a program on bare Box2D would: a kinematic body by its
// velocity, a static one by SetTransform and waking what sleeps beside it (else a sleeping body
// would not notice the move).
//
// The game also pushes bodies between steps (a rider's throttle, lean and jumps are forces and
// torques; some controls set velocities) and retunes joint motors. inputs() hands the copy the same
// for its next step, from Body::push() and the engine's joints, so that the copy rides as the
// engine's world does rather than coasting between copies.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace bench {

class LayerFilter : public b2ContactFilter {
public:
    std::array<std::uint32_t, 32> collides{};
    // The engine keeps a fixture's layer in its group index; the rule is the engine's own.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (collides[std::size_t(a->GetFilterData().groupIndex)] >> b->GetFilterData().groupIndex) & 1u;
    }
};

/// Where each fixture's children sit in a world's broad phase.
struct ProxyIds {
    std::unordered_map<const b2Fixture*, std::vector<int>> of;
    bool QueryCallback(int id) {
        auto* fp = static_cast<b2FixtureProxy*>(bp->GetUserData(id));
        auto& v = of[fp->fixture];
        if (v.size() <= std::size_t(fp->childIndex)) v.resize(std::size_t(fp->childIndex) + 1, -1);
        v[std::size_t(fp->childIndex)] = id;
        return true;
    }
    const b2BroadPhase* bp = nullptr;
    explicit ProxyIds(const b2World& w) : bp(&w.GetContactManager().m_broadPhase) {
        b2AABB all;
        all.lowerBound = b2Vec2(-1e9f, -1e9f);
        all.upperBound = b2Vec2(1e9f, 1e9f);
        bp->Query(this, all);
    }
};

struct BareWorld {
    std::unique_ptr<LayerFilter> filter = std::make_unique<LayerFilter>();
    std::unique_ptr<b2World> world;
    int bodies = 0, joints = 0, skippedJoints = 0;
    int velocityIterations = 8, positionIterations = 3;

    void copy(tr::PhysicsWorld& from) {
        b2World& src = from.box2d();
        for (int l = 0; l < 32; ++l) filter->collides[std::size_t(l)] = from.collisionMask(l);
        velocityIterations = tr::PhysicsWorld::defaults().velocityIterations;
        positionIterations = tr::PhysicsWorld::defaults().positionIterations;
        world = std::make_unique<b2World>(src.GetGravity());
        world->SetContactFilter(filter.get());
        world->SetAllowSleeping(src.GetAllowSleeping());
        world->SetWarmStarting(src.GetWarmStarting());
        world->SetContinuousPhysics(src.GetContinuousPhysics());
        world->SetSubStepping(src.GetSubStepping());
        map_.clear();
        fixtures_.clear();
        joints_.clear();
        moves_.clear();
        auto& map = map_;
        bodies = joints = skippedJoints = 0;
        std::vector<const b2Fixture*> made; // the engine's fixtures, in the order copied
        // Box2D puts what is made first last in its lists, and the solver works through them in
        // list order: the copy is made from the back so that its lists run as the engine's do.
        std::vector<b2Body*> order;
        for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
        for (auto at = order.rbegin(); at != order.rend(); ++at) {
            b2Body* b = *at;
            b2BodyDef d;
            d.type = b->GetType();
            d.position = b->GetPosition();
            d.angle = b->GetAngle();
            d.linearVelocity = b->GetLinearVelocity();
            d.angularVelocity = b->GetAngularVelocity();
            d.linearDamping = b->GetLinearDamping();
            d.angularDamping = b->GetAngularDamping();
            d.allowSleep = b->IsSleepingAllowed();
            d.awake = b->IsAwake();
            d.fixedRotation = b->IsFixedRotation();
            d.bullet = b->IsBullet();
            d.enabled = b->IsEnabled();
            d.gravityScale = b->GetGravityScale();
            b2Body* c = world->CreateBody(&d);
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            for (auto fat = fixtures.rbegin(); fat != fixtures.rend(); ++fat) {
                b2Fixture* f = *fat;
                b2FixtureDef fd;
                fd.shape = f->GetShape(); // cloned by CreateFixture
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                fixtures_[f] = c->CreateFixture(&fd);
                made.push_back(f);
            }
            if (d.type == b2_dynamicBody) {
                b2MassData m;
                b->GetMassData(&m);
                c->SetMassData(&m);
            }
            c->SetAwake(d.awake);
            map[b] = c;
            ++bodies;
        }
        std::vector<b2Joint*> jointOrder;
        for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) jointOrder.push_back(j);
        for (auto jat = jointOrder.rbegin(); jat != jointOrder.rend(); ++jat) {
            b2Joint* j = *jat;
            b2Body* a = map[j->GetBodyA()];
            b2Body* b = map[j->GetBodyB()];
            if (copyJoint(j, a, b))
                ++joints;
            else
                ++skippedJoints;
        }
        copiedBodies_ = src.GetBodyCount();
        copiedJoints_ = src.GetJointCount();
        copiedEnabled_ = enabledBodies(src);
        copyBoxes(src, made);
        copyContacts(src);
    }

    /// The engine's broad-phase boxes. Box2D stretches a moving proxy's box ahead of it, so an old
    /// world's boxes are larger than a new one's and meet more others: the copy takes them over.
    /// A box only gives way to one it does not hold, so each goes far off first and then back as
    /// the engine's (MoveProxy adds the margin again, hence the box less its margin).
    /// They are moved in the order the fixtures were made: each move takes a leaf out of the copy's
    /// tree and puts it back, so the order shapes the tree, and an order that followed addresses
    /// gave the same code a copy 1-5 % dearer or cheaper from one build to the next.
    void copyBoxes(b2World& src, const std::vector<const b2Fixture*>& made) {
        ProxyIds from(src), to(*world);
        auto& broadPhase = const_cast<b2ContactManager&>(world->GetContactManager()).m_broadPhase;
        const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
        b2AABB away;
        away.lowerBound = b2Vec2(-1e8f, -1e8f);
        away.upperBound = away.lowerBound + b2Vec2(1.f, 1.f);
        for (const b2Fixture* engineFixture : made) {
            auto theirs = from.of.find(engineFixture);
            if (theirs == from.of.end()) continue;
            const std::vector<int>& engineIds = theirs->second;
            auto copied = fixtures_.find(engineFixture);
            if (copied == fixtures_.end()) continue;
            auto mine = to.of.find(copied->second);
            if (mine == to.of.end()) continue;
            for (std::size_t child = 0; child < engineIds.size() && child < mine->second.size(); ++child) {
                if (engineIds[child] < 0 || mine->second[child] < 0) continue;
                const b2AABB& box = from.bp->GetFatAABB(engineIds[child]);
                b2AABB inner;
                inner.lowerBound = box.lowerBound + margin;
                inner.upperBound = box.upperBound - margin;
                broadPhase.MoveProxy(mine->second[child], away, b2Vec2(0.f, 0.f));
                broadPhase.MoveProxy(mine->second[child], inner, b2Vec2(0.f, 0.f));
            }
        }
    }

    /// The engine's contacts, made again in the order the engine's world made them: Box2D puts a
    /// new contact first in the world's and both bodies' lists, so making them oldest first gives
    /// the copy the same lists, with each pair the same way round. A contact the copy's filter or
    /// joints refuse is not made, and one whose boxes no longer meet goes in the first step.
    void copyContacts(b2World& src) {
        ProxyIds ids(*world);
        auto proxy = [&](b2Fixture* f, int child) -> void* {
            auto it = fixtures_.find(f);
            if (it == fixtures_.end()) return nullptr;
            auto at = ids.of.find(it->second);
            if (at == ids.of.end() || std::size_t(child) >= at->second.size() ||
                at->second[std::size_t(child)] < 0)
                return nullptr;
            return ids.bp->GetUserData(at->second[std::size_t(child)]);
        };
        std::vector<b2Contact*> made;
        for (b2Contact* k = src.GetContactList(); k; k = k->GetNext()) made.push_back(k);
        // Box2D only hands out its contact manager as const, but the world owning it is ours.
        auto& manager = const_cast<b2ContactManager&>(world->GetContactManager());
        for (auto at = made.rbegin(); at != made.rend(); ++at) {
            void* a = proxy((*at)->GetFixtureA(), (*at)->GetChildIndexA());
            void* b = proxy((*at)->GetFixtureB(), (*at)->GetChildIndexB());
            if (a && b) manager.AddPair(a, b);
        }
    }
    /// Whether the engine's world has more or fewer bodies, joints or bodies taking part than when
    /// it was copied.
    bool changed(tr::PhysicsWorld& from) {
        const b2World& w = from.box2d();
        return w.GetBodyCount() != copiedBodies_ || w.GetJointCount() != copiedJoints_ ||
               enabledBodies(w) != copiedEnabled_;
    }

    /// Poses of the engine's code-moved bodies before its step; follow() compares them after it.
    void before(tr::PhysicsWorld& from) {
        poses_.clear();
        for (b2Body* b = from.box2d().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_dynamicBody && b->IsEnabled())
                poses_[b] = {b->GetType(), b->GetTransform().p, b->GetAngle()};
    }
    /// What the game did to the engine's world for its coming step, done to the copy for its
    /// own: the pushes on bodies (a bike's throttle is a torque on the back wheel every step) and
    /// the joint motors. Without them the copy would coast, and do less work than the engine's.
    void inputs(tr::PhysicsWorld& from) {
        pushes(from);
        motors(from);
    }
    /// The game's pushes on the engine's bodies since its last step, on the copy's bodies.
    void pushes(tr::PhysicsWorld& from) {
        for (b2Body* b = from.box2d().GetBodyList(); b; b = b->GetNext()) {
            const auto* body = reinterpret_cast<const tr::Body*>(b->GetUserData().pointer);
            const tr::Body::Push* push = body ? body->push() : nullptr;
            auto it = map_.find(b);
            if (!push || it == map_.end()) continue;
            b2Body* c = it->second;
            if (push->set) {
                c->SetLinearVelocity(b->GetLinearVelocity());
                c->SetAngularVelocity(b->GetAngularVelocity());
            }
            c->ApplyForceToCenter(b2Vec2(push->force.x, push->force.y), true);
            c->ApplyTorque(push->torque, true);
        }
    }
    /// Motor settings the game changed since the copy was made. Walks the engine's own list: a
    /// joint gone and another made since the copy would leave a kept one dead, or its address
    /// taken by one of another kind.
    void motors(tr::PhysicsWorld& from) {
        // Box2D's motor joints share the calls but no base class that has them.
        auto same = [](auto* a, auto* b) {
            b->EnableMotor(a->IsMotorEnabled());
            b->SetMotorSpeed(a->GetMotorSpeed());
            if constexpr (std::is_same_v<decltype(a), b2PrismaticJoint*>)
                b->SetMaxMotorForce(a->GetMaxMotorForce());
            else
                b->SetMaxMotorTorque(a->GetMaxMotorTorque());
        };
        for (b2Joint* j = from.box2d().GetJointList(); j; j = j->GetNext()) {
            auto it = joints_.find(j);
            if (it == joints_.end() || it->second->GetType() != j->GetType()) continue;
            b2Joint* c = it->second;
            switch (j->GetType()) {
            case e_revoluteJoint:
                same(static_cast<b2RevoluteJoint*>(j), static_cast<b2RevoluteJoint*>(c));
                break;
            case e_prismaticJoint:
                same(static_cast<b2PrismaticJoint*>(j), static_cast<b2PrismaticJoint*>(c));
                break;
            case e_wheelJoint:
                same(static_cast<b2WheelJoint*>(j), static_cast<b2WheelJoint*>(c));
                break;
            default:
                break;
            }
        }
    }
    /// How those bodies went in the engine's step, for the copy's next step. Walks the engine's
    /// own list: a body its step destroyed is not looked at.
    void follow(tr::PhysicsWorld& from, float dt) {
        moves_.clear();
        for (b2Body* b = from.box2d().GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() == b2_dynamicBody) continue;
            auto was = poses_.find(b);
            auto it = map_.find(b);
            if (was == poses_.end() || it == map_.end() || it->second->GetType() != b->GetType()) continue;
            b2Body* copy = it->second;
            const b2Vec2 d = b->GetPosition() - was->second.at;
            const float turn = b->GetAngle() - was->second.angle;
            if (d.LengthSquared() == 0.f && turn == 0.f) {
                // A kinematic body of the copy keeps the speed it was copied with until told.
                const bool going =
                    copy->GetLinearVelocity().LengthSquared() > 0.f || copy->GetAngularVelocity() != 0.f;
                if (b->GetType() == b2_kinematicBody && going)
                    moves_.push_back(
                        {copy, b->GetType(), b->GetPosition(), b->GetAngle(), b2Vec2(0.f, 0.f), 0.f});
                continue;
            }
            moves_.push_back(
                {copy, b->GetType(), b->GetPosition(), b->GetAngle(), (1.f / dt) * d, turn / dt});
        }
    }

    [[gnu::noinline, gnu::noipa]] void step(float dt) {
        for (const Move& m : moves_) {
            if (m.type == b2_kinematicBody) {
                m.body->SetLinearVelocity(m.velocity);
                m.body->SetAngularVelocity(m.spin);
                if (m.velocity.LengthSquared() > 0.f || m.spin != 0.f) m.body->SetAwake(true);
            } else {
                m.body->SetTransform(m.at, m.angle);
                tr::phys::wakeAround(m.body);
            }
        }
        world->Step(dt, velocityIterations, positionIterations);
    }
    /// The same, under another name that callgrind does not count: a fresh copy's first step
    /// finds every contact anew.
    [[gnu::noinline, gnu::noipa]] void firstStep(float dt) {
        world->Step(dt, velocityIterations, positionIterations);
    }

private:
    struct Pose {
        b2BodyType type;
        b2Vec2 at;
        float angle;
    };
    struct Move {
        b2Body* body;
        b2BodyType type;
        b2Vec2 at;
        float angle;
        b2Vec2 velocity;
        float spin;
    };
    std::unordered_map<const b2Body*, b2Body*> map_;
    std::unordered_map<const b2Fixture*, b2Fixture*> fixtures_;
    std::unordered_map<const b2Joint*, b2Joint*> joints_; ///< the engine's, the copy's
    std::unordered_map<const b2Body*, Pose> poses_;
    std::vector<Move> moves_;
    int copiedBodies_ = 0, copiedJoints_ = 0, copiedEnabled_ = 0;

    static int enabledBodies(const b2World& w) {
        int n = 0;
        for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsEnabled() ? 1 : 0;
        return n;
    }

    bool copyJoint(b2Joint* j, b2Body* a, b2Body* b) {
        auto common = [&](b2JointDef& d) {
            d.bodyA = a;
            d.bodyB = b;
            d.collideConnected = j->GetCollideConnected();
        };
        switch (j->GetType()) {
        case e_revoluteJoint: {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef d;
            common(d);
            d.localAnchorA = r->GetLocalAnchorA();
            d.localAnchorB = r->GetLocalAnchorB();
            d.referenceAngle = r->GetReferenceAngle();
            d.enableLimit = r->IsLimitEnabled();
            d.lowerAngle = r->GetLowerLimit();
            d.upperAngle = r->GetUpperLimit();
            d.enableMotor = r->IsMotorEnabled();
            d.motorSpeed = r->GetMotorSpeed();
            d.maxMotorTorque = r->GetMaxMotorTorque();
            joints_.emplace(j, world->CreateJoint(&d));
            return true;
        }
        case e_prismaticJoint: {
            auto* p = static_cast<b2PrismaticJoint*>(j);
            b2PrismaticJointDef d;
            common(d);
            d.localAnchorA = p->GetLocalAnchorA();
            d.localAnchorB = p->GetLocalAnchorB();
            d.localAxisA = p->GetLocalAxisA();
            d.referenceAngle = p->GetReferenceAngle();
            d.enableLimit = p->IsLimitEnabled();
            d.lowerTranslation = p->GetLowerLimit();
            d.upperTranslation = p->GetUpperLimit();
            d.enableMotor = p->IsMotorEnabled();
            d.motorSpeed = p->GetMotorSpeed();
            d.maxMotorForce = p->GetMaxMotorForce();
            joints_.emplace(j, world->CreateJoint(&d));
            return true;
        }
        case e_distanceJoint: {
            auto* s = static_cast<b2DistanceJoint*>(j);
            b2DistanceJointDef d;
            common(d);
            d.localAnchorA = s->GetLocalAnchorA();
            d.localAnchorB = s->GetLocalAnchorB();
            d.length = s->GetLength();
            d.minLength = s->GetMinLength();
            d.maxLength = s->GetMaxLength();
            d.stiffness = s->GetStiffness();
            d.damping = s->GetDamping();
            joints_.emplace(j, world->CreateJoint(&d));
            return true;
        }
        case e_wheelJoint: {
            auto* w = static_cast<b2WheelJoint*>(j);
            b2WheelJointDef d;
            common(d);
            d.localAnchorA = w->GetLocalAnchorA();
            d.localAnchorB = w->GetLocalAnchorB();
            d.localAxisA = w->GetLocalAxisA();
            d.enableLimit = w->IsLimitEnabled();
            d.lowerTranslation = w->GetLowerLimit();
            d.upperTranslation = w->GetUpperLimit();
            d.enableMotor = w->IsMotorEnabled();
            d.motorSpeed = w->GetMotorSpeed();
            d.maxMotorTorque = w->GetMaxMotorTorque();
            d.stiffness = w->GetStiffness();
            d.damping = w->GetDamping();
            joints_.emplace(j, world->CreateJoint(&d));
            return true;
        }
        case e_weldJoint: {
            auto* w = static_cast<b2WeldJoint*>(j);
            b2WeldJointDef d;
            common(d);
            d.localAnchorA = w->GetLocalAnchorA();
            d.localAnchorB = w->GetLocalAnchorB();
            d.referenceAngle = w->GetReferenceAngle();
            d.stiffness = w->GetStiffness();
            d.damping = w->GetDamping();
            joints_.emplace(j, world->CreateJoint(&d));
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace bench
