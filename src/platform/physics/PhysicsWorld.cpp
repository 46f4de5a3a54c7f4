#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsMath.h"

namespace tr {

using phys::toB2;
using phys::toGlm;

namespace {
bool validLayer(int l) { return l >= 0 && l < 32; }

/// The layer a fixture was built with. Box2D's category bits have only 16 bits, so the layer
/// travels in the group index, which nothing else reads once our filter replaces Box2D's.
int layerOf(const b2Fixture* f) { return f->GetFilterData().groupIndex; }

/// Collects colliders whose fixtures overlap a shape, each once.
struct OverlapQuery : b2QueryCallback {
    const b2Shape* shape = nullptr; ///< nullptr: a point test
    b2Vec2 point{0, 0};
    b2Transform xf;
    b2AABB box;
    std::uint32_t mask = kAllLayers;
    bool triggers = true;
    std::vector<Collider*> out;
    std::vector<const b2Fixture*> seen;

    bool ReportFixture(b2Fixture* f) override {
        if ((f->IsSensor() && !triggers) || !(mask & (1u << layerOf(f)))) return true;
        Collider* c = Collider::of(f);
        if (!c) return true;
        // A chain is reported once per segment its box touches: test it once, segment by segment.
        if (std::find(seen.begin(), seen.end(), f) != seen.end()) return true;
        seen.push_back(f);
        if (std::find(out.begin(), out.end(), c) != out.end()) return true;
        if (!shape) {
            if (f->TestPoint(point)) out.push_back(c);
            return true;
        }
        const b2Transform& fx = f->GetBody()->GetTransform();
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            if (!b2TestOverlap(box, f->GetAABB(i))) continue;
            if (b2TestOverlap(shape, 0, f->GetShape(), i, xf, fx)) {
                out.push_back(c);
                break;
            }
        }
        return true;
    }
};
} // namespace

class PhysicsWorld::Filter : public b2ContactFilter {
public:
    explicit Filter(const Settings& s) : s_(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (s_.collides[std::size_t(layerOf(a))] >> layerOf(b)) & 1u;
    }

private:
    const Settings& s_;
};

/// The filter of a world in which some collider meets only one tag: Box2D asks the filter about
/// every new pair of boxes, so the other worlds keep the plain one.
class PhysicsWorld::TagFilter : public PhysicsWorld::Filter {
public:
    using Filter::Filter;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!Filter::ShouldCollide(a, b)) return false;
        return !((a->GetFilterData().categoryBits | b->GetFilterData().categoryBits) &
                 Collider::kOnlyTaggedBit) ||
               (letsIn(a, b) && letsIn(b, a));
    }

private:
    /// A collider that meets only one tag lets in the colliders of entities that bear it.
    static bool letsIn(b2Fixture* picky, b2Fixture* other) {
        if (!(picky->GetFilterData().categoryBits & Collider::kOnlyTaggedBit)) return true;
        const Collider* p = Collider::of(picky);
        const Collider* o = Collider::of(other);
        return !p || (o && o->entity() && o->entity()->tag() == p->onlyTagged());
    }
};

class PhysicsWorld::Goodbye : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* j) override {
        if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer)) joint->jointGone();
    }
    void SayGoodbye(b2Fixture* f) override {
        if (Collider* c = Collider::of(f)) c->fixtureGone(f);
    }
};

void PhysicsWorld::Settings::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) return;
    auto set = [&](int x, int y) {
        if (collide)
            collides[std::size_t(x)] |= 1u << y;
        else
            collides[std::size_t(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

PhysicsWorld::Settings& PhysicsWorld::defaults() {
    static Settings s;
    return s;
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), settings_(defaults()), filter_(std::make_unique<Filter>(settings_)),
      goodbye_(std::make_unique<Goodbye>()), events_(*this) {
    world_ = std::make_unique<b2World>(toB2(settings_.gravity));
    world_->SetContactListener(&events_);
    world_->SetContactFilter(filter_.get());
    world_->SetDestructionListener(goodbye_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components still here belong to entities that outlive the scene (kept across scenes): they
    // let go of their Box2D objects, which go with the world.
    closing_ = true;
    events_.clear();
    kinematic_.clear();
    for (Joint* j : std::vector<Joint*>(joints_)) j->worldGone();
    for (Collider* c : std::vector<Collider*>(colliders_)) c->worldGone();
    for (Body* b : std::vector<Body*>(bodies_)) b->worldGone();
    world_.reset();
}

void PhysicsWorld::onSceneClosing() {
    closing_ = true;
    events_.clear();
    kinematic_.clear();
}

bool PhysicsWorld::inPhysicsStage() const {
    Engine* e = scene_.engine();
    return e && e->time().inPhysicsStep;
}

void PhysicsWorld::changed() { events_.flushOutsideStep(); }

void PhysicsWorld::noteOnlyTagged() {
    if (onlyTagged_) return;
    onlyTagged_ = true;
    // No pair made so far involves such a collider: its own fixtures are filtered after this.
    filter_ = std::make_unique<TagFilter>(settings_);
    world_->SetContactFilter(filter_.get());
}

// Settings --------------------------------------------------------------------------------------------

glm::vec2 PhysicsWorld::gravity() const { return toGlm(world_->GetGravity()); }

void PhysicsWorld::setGravity(glm::vec2 g) {
    if (!phys::finite(g)) return;
    settings_.gravity = g;
    world_->SetGravity(toB2(g));
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b) || layersCollide(a, b) == collide) return;
    settings_.setLayerCollision(a, b, collide);
    refilterLayers(a, b);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return (settings_.collides[std::size_t(a)] >> b) & 1u;
}

std::uint32_t PhysicsWorld::collisionMask(int layer) const {
    return validLayer(layer) ? settings_.collides[std::size_t(layer)] : 0u;
}

void PhysicsWorld::refilterLayers(int a, int b) {
    // Existing contacts are checked again only when flagged.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (layerOf(f) == a || layerOf(f) == b) f->Refilter();
}

// Registration ----------------------------------------------------------------------------------------

void PhysicsWorld::add(Body* b) {
    bodies_.push_back(b);
    ++bodiesVersion_;
    partsOf_[b->entity()].bodies.push_back(b);
    sortBodies_ = true;
    fullSync_ = true;
}
void PhysicsWorld::remove(Body* b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    ++bodiesVersion_;
    forgetPart(b->entity(), b);
    below_.clear();
    followers_.erase(std::remove(followers_.begin(), followers_.end(), b), followers_.end());
    kinematicBodies_.erase(std::remove(kinematicBodies_.begin(), kinematicBodies_.end(), b),
                           kinematicBodies_.end());
    liveBodies_.erase(std::remove(liveBodies_.begin(), liveBodies_.end(), b), liveBodies_.end());
}
void PhysicsWorld::add(Collider* c) {
    colliders_.push_back(c);
    partsOf_[c->entity()].colliders.push_back(c);
    fullSync_ = true;
}
void PhysicsWorld::remove(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    forgetPart(c->entity(), c);
    below_.clear();
    movedColliders_.erase(std::remove(movedColliders_.begin(), movedColliders_.end(), c),
                          movedColliders_.end());
}
void PhysicsWorld::add(Joint* j) {
    joints_.push_back(j);
    jointsDirty_ = true;
}
void PhysicsWorld::remove(Joint* j) {
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
    // The lists are read again before the step looks at them, so they never hold a gone joint.
    jointsDirty_ = true;
}
void PhysicsWorld::readJoints() {
    jointsDirty_ = false;
    waitingJoints_.clear();
    breakableJoints_.clear();
    for (Joint* j : joints_) {
        if (j->waiting()) waitingJoints_.push_back(j);
        if (j->breakForce() < INFINITY) breakableJoints_.push_back(j);
    }
}

b2Body* PhysicsWorld::groundBody() {
    if (!ground_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

// Queries ---------------------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::overlapCircle(glm::vec2 center, float radius, std::uint32_t layerMask,
                                                   bool includeTriggers) {
    if (!phys::finite(center) || !phys::finite(radius) || radius < 0.f) return {};
    b2CircleShape circle;
    circle.m_p = toB2(center);
    circle.m_radius = radius;
    OverlapQuery q;
    q.shape = &circle;
    q.xf.SetIdentity();
    q.box.lowerBound = toB2(center - glm::vec2(radius));
    q.box.upperBound = toB2(center + glm::vec2(radius));
    q.mask = layerMask;
    q.triggers = includeTriggers;
    world_->QueryAABB(&q, q.box);
    return std::move(q.out);
}

bool PhysicsWorld::anyOverlapCircle(glm::vec2 center, float radius, std::uint32_t layerMask,
                                    bool includeTriggers, const Entity* ignore) {
    if (!phys::finite(center) || !phys::finite(radius) || radius < 0.f) return false;
    // Straight on the broad phase rather than through QueryAABB: each proxy is one child of a
    // fixture (one segment of a terrain chain), so only that segment is tested, once.
    struct First {
        const b2BroadPhase* broadPhase = nullptr;
        b2CircleShape circle;
        b2Transform xf;
        b2AABB box;
        std::uint32_t mask = kAllLayers;
        bool triggers = true;
        const Entity* ignore = nullptr;
        bool found = false;
        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* f = proxy->fixture;
            if ((f->IsSensor() && !triggers) || !(mask & (1u << layerOf(f)))) return true;
            if (!b2TestOverlap(box, proxy->aabb)) return true;
            Collider* c = Collider::of(f);
            if (!c || (ignore && c->entity() == ignore)) return true;
            if (!b2TestOverlap(&circle, 0, f->GetShape(), proxy->childIndex, xf,
                               f->GetBody()->GetTransform()))
                return true;
            found = true;
            return false; // enough: the query stops here
        }
    } q;
    q.broadPhase = &world_->GetContactManager().m_broadPhase;
    q.circle.m_p = toB2(center);
    q.circle.m_radius = radius;
    q.xf.SetIdentity();
    q.box.lowerBound = toB2(center - glm::vec2(radius));
    q.box.upperBound = toB2(center + glm::vec2(radius));
    q.mask = layerMask;
    q.triggers = includeTriggers;
    q.ignore = ignore;
    world_->GetContactManager().m_broadPhase.Query(&q, q.box);
    return q.found;
}

std::vector<Collider*> PhysicsWorld::pointQuery(glm::vec2 point, std::uint32_t layerMask,
                                                bool includeTriggers) {
    if (!phys::finite(point)) return {};
    OverlapQuery q;
    q.point = toB2(point);
    q.box.lowerBound = toB2(point - glm::vec2(1e-4f));
    q.box.upperBound = toB2(point + glm::vec2(1e-4f));
    q.mask = layerMask;
    q.triggers = includeTriggers;
    world_->QueryAABB(&q, q.box);
    return std::move(q.out);
}

bool PhysicsWorld::interpolatedPose(const Entity& e, float alpha, glm::vec3& position, float& angle) const {
    const Body* body = nullptr;
    for (const Entity* x = &e; x && !body; x = x->parent())
        if (const Body* b = x->get<Body>(); b && b->box2d()) body = b;
    position = e.position();
    angle = e.angle();
    if (!body) return false;
    b2Vec2 p;
    float a;
    body->interpolated(std::clamp(alpha, 0.f, 1.f), p, a);
    const Entity& be = *body->entity();
    if (&be == &e) {
        position = {p.x, p.y, position.z};
        angle = normalizeAngle(a * phys::kRadToDeg);
        return true;
    }
    // A part without a body of its own rides on its ancestor's blended pose.
    b2Transform real = phys::entityFrame(be);
    b2Vec2 local = b2MulT(real, b2Vec2(position.x, position.y));
    b2Vec2 w = b2Mul(b2Transform(p, b2Rot(a)), local);
    position = {w.x, w.y, position.z};
    angle = normalizeAngle(angle + phys::wrapPi(a - real.q.GetAngle()) * phys::kRadToDeg);
    return true;
}

// The step --------------------------------------------------------------------------------------------

void PhysicsWorld::syncMoves(float dt) {
    ++syncPass_;
    Engine* engine = scene_.engine();
    const bool complete = engine && engine->takeMoved(moved_);
    if (fullSync_ || !complete) {
        // Everything is looked at: after bodies or colliders came or went, or when the engine
        // lost count of what moved. The followers are found again on the way.
        fullSync_ = false;
        liveDirty_ = true;
        below_.clear();
        followers_.clear();
        kinematicBodies_.clear();
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            bodies_[i]->syncIn(dt);
            if (bodies_[i]->followsParent()) followers_.push_back(bodies_[i]);
            if (bodies_[i]->type() == BodyType::Kinematic) kinematicBodies_.push_back(bodies_[i]);
        }
        for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->syncIn();
        return;
    }
    // Only what was moved, and what hangs below it: a camera panning every step costs nothing
    // here, a rider moved back to a checkpoint costs its own parts.
    movedColliders_.clear();
    if (engine->treeVersion() != treeVersion_) {
        // Something was hung somewhere else: what hangs below a moved entity may have changed.
        below_.clear();
        treeVersion_ = engine->treeVersion();
    }
    for (const Ref<Entity>& r : moved_) {
        Entity* e = r.get();
        if (!e) continue;
        // What hangs below an entity moved every step (a lift, a swinging arm, a camera with
        // nothing physical below) is looked through once; a body or collider coming below it
        // later comes with a full pass, one going clears what was found.
        auto [it, added] = below_.try_emplace(e);
        if (added || it->second.entity.get() != e) {
            it->second.entity = r;
            it->second.bodies.clear();
            it->second.colliders.clear();
            collectBelow(*e, it->second);
        }
        // Parents first, as they hang: a body's frame is read before the colliders below it.
        for (Body* b : it->second.bodies) b->syncIn(dt);
        movedColliders_.insert(movedColliders_.end(), it->second.colliders.begin(),
                               it->second.colliders.end());
    }
    for (Body* b : followers_) b->syncIn(dt);
    for (std::size_t i = 0; i < movedColliders_.size(); ++i) movedColliders_[i]->syncIn();
}

void PhysicsWorld::forgetPart(const Entity* e, const void* part) {
    auto it = partsOf_.find(e);
    if (it == partsOf_.end()) return;
    auto& bodies = it->second.bodies;
    auto& colliders = it->second.colliders;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), part), bodies.end());
    colliders.erase(std::remove(colliders.begin(), colliders.end(), part), colliders.end());
    if (bodies.empty() && colliders.empty()) partsOf_.erase(it);
}

void PhysicsWorld::collectBelow(const Entity& e, Below& out) const {
    // Looked up, not cast: a moved lift or saw brings its sprites and behaviours along.
    if (auto it = partsOf_.find(&e); it != partsOf_.end()) {
        out.bodies.insert(out.bodies.end(), it->second.bodies.begin(), it->second.bodies.end());
        out.colliders.insert(out.colliders.end(), it->second.colliders.begin(), it->second.colliders.end());
    }
    for (const auto& child : e.children()) collectBelow(*child, out);
}

void PhysicsWorld::step(float dt) {
    if (closing_ || !(dt > 0.f)) return;
    invDt_ = 1.f / dt;
    ++steps_;
    // 1. What code moved since the last step goes into the bodies, and joints waiting for their
    // bodies are made, now that the poses agree.
    syncMoves(dt);
    if (jointsDirty_) readJoints();
    for (std::size_t i = 0; i < waitingJoints_.size(); ++i) waitingJoints_[i]->syncIn();
    // 2. Box2D.
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    // 3. Poses back to the entities, parents before children (a child's local pose is relative).
    if (sortBodies_) {
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](Body* a, Body* b) { return a->depth() < b->depth(); });
        sortBodies_ = false;
        liveDirty_ = true;
    }
    if (liveDirty_) {
        // Bodies of inactive entities (a rider's spare parts, say) have nothing to write back.
        liveBodies_.clear();
        for (Body* b : bodies_)
            if (b->box2d() && b->box2d()->IsEnabled()) liveBodies_.push_back(b);
        liveDirty_ = false;
    }
    for (std::size_t i = 0; i < liveBodies_.size(); ++i)
        if (liveBodies_[i]->needsSyncOut()) liveBodies_[i]->syncOut();
    kinematic_.update(kinematicBodies_, *filter_, events_);
    // 4. Joints over their break force let go.
    if (jointsDirty_) readJoints();
    for (std::size_t i = 0; i < breakableJoints_.size(); ++i)
        if (breakableJoints_[i]->breakable()) breakableJoints_[i]->checkBreak();
    // 5. Events, now that nothing is locked.
    events_.deliver();
}

} // namespace tr
