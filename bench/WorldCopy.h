#pragma once
// A bare Box2D world made from the engine's: the same bodies (pose, velocity, damping, sleep
// state, mass), the same fixtures (shape, density, friction, restitution, sensor flag, filter
// data), the same joints with their current motor and limit settings, and the same layer filter,
// but no contact listener and nothing of the engine around it. What the engine's step costs on
// top of this world's step is the engine's bookkeeping.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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
        std::unordered_map<const b2Body*, b2Body*> map;
        bodies = joints = skippedJoints = 0;
        for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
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
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape(); // cloned by CreateFixture
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                c->CreateFixture(&fd);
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
        for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
            b2Body* a = map[j->GetBodyA()];
            b2Body* b = map[j->GetBodyB()];
            if (copyJoint(j, a, b))
                ++joints;
            else
                ++skippedJoints;
        }
    }

    [[gnu::noinline, gnu::noipa]] void step(float dt) {
        world->Step(dt, velocityIterations, positionIterations);
    }
    /// The same, under another name that callgrind does not count: a fresh copy's first step
    /// finds every contact anew.
    [[gnu::noinline, gnu::noipa]] void firstStep(float dt) {
        world->Step(dt, velocityIterations, positionIterations);
    }

private:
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
            world->CreateJoint(&d);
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
            world->CreateJoint(&d);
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
            world->CreateJoint(&d);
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
            world->CreateJoint(&d);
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
            world->CreateJoint(&d);
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace bench
