#include "platform/physics/Collider.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {

Collider::~Collider() {
    if (world_ && !world_->closing()) {
        teardown();
        world_->remove(this);
    }
}

// Lifetime --------------------------------------------------------------------------------------------

void Collider::onAttached() {
    if (world_ || !entity()->alive()) return;
    world_ = &scene()->ext<PhysicsWorld>();
    world_->add(this);
    id_ = world_->newColliderId();
    rebuild();
}

void Collider::onLiveChanged(bool live) {
    if (!world_ || world_->closing()) return;
    if (live)
        rebuild();
    else
        teardown();
    world_->changed();
}

void Collider::onLayerChanged() {
    // Box2D checks the contacts again at the next step and ends those the layers no longer allow.
    for (int i = 0; i < fixtureCount_; ++i)
        if (fixtures_[i]) fixtures_[i]->SetFilterData(filter());
}

void Collider::onTagChanged() {
    // A collider that meets only one tag decided about this one when their boxes first touched:
    // Box2D is asked to decide again. Nothing to do in a world without such colliders.
    if (!world_ || !world_->hasOnlyTagged()) return;
    for (int i = 0; i < fixtureCount_; ++i)
        if (fixtures_[i]) fixtures_[i]->Refilter();
}

void Collider::onDestroying() {
    if (!world_) return;
    PhysicsWorld* w = world_;
    teardown();
    w->remove(this);
    world_ = nullptr;
    w->changed();
}

void Collider::worldGone() {
    fixtures_[0] = fixtures_[1] = nullptr;
    fixtureCount_ = 0;
    ownBody_ = nullptr;
    world_ = nullptr;
}

void Collider::fixtureGone(b2Fixture* f) {
    int n = 0;
    for (int i = 0; i < fixtureCount_; ++i) {
        if (fixtures_[i] == f) fixtures_[i] = nullptr;
        if (fixtures_[i]) fixtures_[n++] = fixtures_[i];
    }
    for (int i = n; i < 2; ++i) fixtures_[i] = nullptr;
    fixtureCount_ = n;
    if (!world_) return;
    world_->kinematicTriggers().fixturesChanged();
    if (n == 0) world_->kinematicTriggers().forget(*this, world_->events());
}

// Building --------------------------------------------------------------------------------------------

Body* Collider::findHost() const {
    for (Entity* e = entity(); e; e = e->parent())
        if (Body* b = e->get<Body>()) return b;
    return nullptr;
}

Body* Collider::currentHost() {
    // Which body a collider belongs to changes only when entities change parents or bodies come
    // and go: a mechanism moved every step need not look up its ancestors every step.
    Engine* eng = entity()->engine();
    if (eng && world_ && hostTree_ == eng->treeVersion() && hostBodies_ == world_->bodiesVersion() &&
        (host_.unset() || host_.get()))
        return host_.get();
    Body* h = findHost();
    if (eng && world_ && h == host_.get()) {
        hostTree_ = eng->treeVersion();
        hostBodies_ = world_->bodiesVersion();
    }
    return h;
}

Body* Collider::attachedBody() const { return simulated() ? host_.get() : findHost(); }

b2Filter Collider::filter() const {
    b2Filter f;
    f.categoryBits = 1;
    f.maskBits = 0xFFFF;
    // Our contact filter reads the layer from here (see PhysicsWorld).
    f.groupIndex = int16(std::clamp(entity()->layer(), 0, 31));
    if (!onlyTagged_.empty()) f.categoryBits |= kOnlyTaggedBit;
    return f;
}

void Collider::warnOnce(const std::string& problem) {
    if (problem == warned_) return;
    warned_ = problem;
    Log::get().warn("physics: " + entity()->path() + ": " + std::string(typeName()) + ": " + problem +
                    "; it collides with nothing");
}

void Collider::teardown() {
    if (fixtureCount_ == 0 && !ownBody_) return;
    world_->kinematicTriggers().forget(*this, world_->events());
    world_->kinematicTriggers().fixturesChanged();
    if (!world_->closing()) {
        // Box2D ends the touching contacts here (EndContact, outside the step): the events buffer them.
        if (ownBody_)
            world_->box2d().DestroyBody(ownBody_);
        else
            for (int i = 0; i < fixtureCount_; ++i)
                if (fixtures_[i]) fixtures_[i]->GetBody()->DestroyFixture(fixtures_[i]);
    }
    fixtures_[0] = fixtures_[1] = nullptr;
    fixtureCount_ = 0;
    ownBody_ = nullptr;
    if (Body* old = host_.get(); old && !world_->closing()) old->massChanged();
}

void Collider::rebuild() {
    if (!world_ || world_->closing()) return;
    teardown();
    if (!isActiveAndEnabled()) return;
    Body* host = findHost();
    host_ = Ref<Body>(host);
    stamp_ = entity()->chainMoveStamp();
    // A body that is not built yet takes its colliders in when it is.
    if (host && !host->box2d()) return;
    b2Transform frame = phys::entityFrame(host ? *host->entity() : *entity());
    if (!phys::finite(frame.p) || !phys::finite(frame.q.GetAngle())) {
        warnOnce("its entity has a non-finite pose");
        return;
    }
    toHost_ = phys::entityToFrame(*entity(), frame);
    ColliderShapes shapes;
    std::string problem = makeShapes(toHost_, shapes);
    if (!problem.empty()) {
        warnOnce(problem);
        return;
    }
    warned_.clear();
    b2Body* target = nullptr;
    if (host) {
        target = host->box2d();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = frame.p;
        def.angle = frame.q.GetAngle();
        ownBody_ = target = world_->box2d().CreateBody(&def);
    }
    b2FixtureDef fd;
    fd.friction = friction_;
    fd.restitution = bounciness_;
    fd.density = trigger_ ? 0.f : density_;
    fd.isSensor = trigger_;
    fd.filter = filter();
    if (!onlyTagged_.empty()) world_->noteOnlyTagged();
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (shapes.kind == ColliderShapes::Kind::Chain) {
        for (int i = 0; i < shapes.chainCount; ++i) {
            fd.shape = &shapes.chains[i];
            fixtures_[fixtureCount_++] = target->CreateFixture(&fd);
        }
    } else {
        fd.shape = shapes.kind == ColliderShapes::Kind::Circle ? static_cast<const b2Shape*>(&shapes.circle)
                                                               : static_cast<const b2Shape*>(&shapes.polygon);
        fixtures_[fixtureCount_++] = target->CreateFixture(&fd);
    }
    world_->kinematicTriggers().fixturesChanged();
    if (host) host->massChanged();
}

bool Collider::updateInPlace(const ColliderShapes& s) {
    if (s.kind == ColliderShapes::Kind::Chain) {
        if (s.chainCount != fixtureCount_) return false;
        for (int i = 0; i < fixtureCount_; ++i) {
            if (fixtures_[i]->GetType() != b2Shape::e_chain) return false;
            auto* c = static_cast<b2ChainShape*>(fixtures_[i]->GetShape());
            if (c->m_count != s.chains[i].m_count) return false;
        }
        for (int i = 0; i < fixtureCount_; ++i) {
            auto* c = static_cast<b2ChainShape*>(fixtures_[i]->GetShape());
            std::memcpy(c->m_vertices, s.chains[i].m_vertices, sizeof(b2Vec2) * std::size_t(c->m_count));
            c->m_prevVertex = s.chains[i].m_prevVertex;
            c->m_nextVertex = s.chains[i].m_nextVertex;
        }
    } else {
        if (fixtureCount_ != 1) return false;
        b2Shape* shape = fixtures_[0]->GetShape();
        if (s.kind == ColliderShapes::Kind::Circle && shape->GetType() == b2Shape::e_circle)
            *static_cast<b2CircleShape*>(shape) = s.circle;
        else if (s.kind == ColliderShapes::Kind::Polygon && shape->GetType() == b2Shape::e_polygon)
            *static_cast<b2PolygonShape*>(shape) = s.polygon;
        else
            return false;
    }
    world_->kinematicTriggers().shapesChanged();
    // Same pose: Box2D refreshes the fixtures' boxes in the broad phase and looks for new contacts.
    b2Body* b = fixtures_[0]->GetBody();
    b->SetTransform(b->GetPosition(), b->GetAngle());
    b->SetAwake(true);
    phys::wakeAround(b);
    return true;
}

void Collider::shapeChanged() {
    if (!world_ || world_->closing()) return;
    ColliderShapes s;
    if (simulated() && makeShapes(toHost_, s).empty() && updateInPlace(s)) {
        if (Body* h = host_.get()) h->massChanged();
        return;
    }
    rebuild();
    world_->changed();
}

void Collider::syncIn() {
    if (!world_ || !isActiveAndEnabled()) return;
    std::uint64_t stamp = entity()->chainMoveStamp();
    if (stamp == stamp_) return;
    Body* host = currentHost();
    if (host != host_.get() || !simulated()) {
        // Moved under another body, or waiting for a shape that works at its new scale.
        rebuild();
        return;
    }
    stamp_ = stamp;
    // A body moved in this pass has read its entity's frame: the colliders on it and below it
    // need not read it again.
    b2Transform frame;
    const Entity* frameOf = host ? host->entity() : entity();
    if (!host ||
        !host->frameRead(frameOf == entity() ? stamp : frameOf->chainMoveStamp(), world_->syncPass(), frame))
        frame = phys::entityFrame(*frameOf);
    // Sine and cosine are finite exactly when the angle they came from is.
    if (!phys::finite(frame.p) || !std::isfinite(frame.q.c) || !std::isfinite(frame.q.s)) return;
    if (ownBody_) {
        ownBody_->SetTransform(frame.p, frame.q.GetAngle());
        phys::wakeAround(ownBody_);
    }
    phys::Affine2 toHost = phys::entityToFrame(*entity(), frame);
    if (toHost.near(toHost_)) return;
    // It moved relative to its body (an animated part, a new scale): reshape without ending contacts.
    toHost_ = toHost;
    ColliderShapes s;
    if (!makeShapes(toHost_, s).empty() || !updateInPlace(s)) {
        rebuild();
        return;
    }
    if (host) host->massChanged();
}

// Settings --------------------------------------------------------------------------------------------

void Collider::setTrigger(bool on) {
    if (on == trigger_) return;
    trigger_ = on;
    // Rebuilt, so that what touches it now ends as one kind and starts again as the other.
    rebuild();
    if (world_) world_->changed();
}

void Collider::setOnlyTagged(std::string tag) {
    if (tag == onlyTagged_) return;
    onlyTagged_ = std::move(tag);
    if (world_ && !onlyTagged_.empty()) world_->noteOnlyTagged();
    // Box2D looks at what touches it again at the next step and ends what the tag no longer lets in.
    for (int i = 0; i < fixtureCount_; ++i)
        if (fixtures_[i]) fixtures_[i]->SetFilterData(filter());
}

bool Collider::readTag(const FieldValue& j, std::string& out, const LoadContext& ctx, std::string& error) {
    std::string tag;
    if (!Codec<std::string>::read(j, tag, ctx, error)) return false;
    if (const auto* lib = dynamic_cast<const AssetLibrary*>(ctx.assets);
        lib && !tag.empty() && !lib->knownTag(tag)) {
        error = "unknown tag \"" + tag + "\" (tags are listed in build.json)";
        return false;
    }
    out = std::move(tag);
    return true;
}

void Collider::setFriction(float f) {
    if (!phys::finite(f) || f < 0.f) return;
    friction_ = f;
    for (int i = 0; i < fixtureCount_; ++i) {
        fixtures_[i]->SetFriction(f);
        for (b2ContactEdge* ce = fixtures_[i]->GetBody()->GetContactList(); ce; ce = ce->next)
            if (ce->contact->GetFixtureA() == fixtures_[i] || ce->contact->GetFixtureB() == fixtures_[i])
                ce->contact->ResetFriction();
    }
}

void Collider::setBounciness(float b) {
    if (!phys::finite(b) || b < 0.f || b > 1.f) return;
    bounciness_ = b;
    for (int i = 0; i < fixtureCount_; ++i) {
        fixtures_[i]->SetRestitution(b);
        for (b2ContactEdge* ce = fixtures_[i]->GetBody()->GetContactList(); ce; ce = ce->next)
            if (ce->contact->GetFixtureA() == fixtures_[i] || ce->contact->GetFixtureB() == fixtures_[i])
                ce->contact->ResetRestitution();
    }
}

void Collider::setDensity(float d) {
    if (!phys::finite(d) || d < 0.f) return;
    density_ = d;
    if (Body* h = host_.get(); h && simulated()) h->massChanged();
}

bool Collider::worldBounds(glm::vec2& lo, glm::vec2& hi) const {
    if (!simulated()) return false;
    lo = glm::vec2(INFINITY);
    hi = glm::vec2(-INFINITY);
    for (int i = 0; i < fixtureCount_; ++i) {
        const b2Shape* s = fixtures_[i]->GetShape();
        for (int c = 0; c < s->GetChildCount(); ++c) {
            b2AABB box;
            s->ComputeAABB(&box, fixtures_[i]->GetBody()->GetTransform(), c);
            lo = glm::min(lo, phys::toGlm(box.lowerBound));
            hi = glm::max(hi, phys::toGlm(box.upperBound));
        }
    }
    return true;
}

} // namespace tr
