#include "platform/physics/KinematicTriggers.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/core/Entity.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"

namespace tr {

namespace {
/// b2TestOverlap of two boxes, written so that a loop over many keeps one of them in registers.
inline bool meet(const b2AABB& a, const b2AABB& b) {
    return !(b.lowerBound.x > a.upperBound.x || b.lowerBound.y > a.upperBound.y ||
             a.lowerBound.x > b.upperBound.x || a.lowerBound.y > b.upperBound.y);
}

KinematicTriggers::Part partOf(b2Fixture* f) {
    KinematicTriggers::Part p;
    p.fixture = f;
    p.body = f->GetBody();
    p.collider = Collider::of(f);
    p.children = f->GetShape()->GetChildCount();
    p.sensor = f->IsSensor();
    return p;
}

/// Whether child `child` of `self` (its box `box`) overlaps `other` of a static or kinematic
/// body, with the pair's filter; `first`..`last` are the children of `other` worth testing.
bool overlaps(const KinematicTriggers::Part& self, int child, const b2AABB& box, b2Fixture* other, int first,
              int last, b2ContactFilter& filter) {
    b2Body* ob = other->GetBody();
    if (ob == self.body || ob->GetType() == b2_dynamicBody) return false;
    if (!self.sensor && !other->IsSensor()) return false;
    Collider* b = Collider::of(other);
    if (!self.collider || !b || self.collider == b || !filter.ShouldCollide(self.fixture, other))
        return false;
    const b2Transform& xa = self.body->GetTransform();
    const b2Transform& xb = ob->GetTransform();
    for (int j = first; j < last; ++j) {
        if (!meet(box, other->GetAABB(j))) continue;
        if (b2TestOverlap(self.fixture->GetShape(), child, other->GetShape(), j, xa, xb)) return true;
    }
    return false;
}

/// Whether any behaviour sits where `c`'s events go (enabled or not, started or not: any of them
/// may hear the next event).
bool heardSide(Collider& c) {
    if (!c.listeners[0].of(*c.entity()).empty()) return true;
    Body* body = c.eventBody();
    return body && body->entity() != c.entity() && !c.listeners[1].of(*body->entity()).empty();
}

/// The very same pose, to the bit: the very same boxes.
/// Two 64-bit words each, read by memcpy (one load each): the browser build's library has no
/// std::bit_cast yet.
inline bool sameBits(const b2Transform& a, const b2Transform& b) {
    static_assert(sizeof(b2Vec2) == 8 && sizeof(b2Rot) == 8);
    std::uint64_t w[4];
    std::memcpy(&w[0], &a.p, 8);
    std::memcpy(&w[1], &b.p, 8);
    std::memcpy(&w[2], &a.q, 8);
    std::memcpy(&w[3], &b.q, 8);
    return (w[0] ^ w[1]) == 0 && (w[2] ^ w[3]) == 0;
}

/// Whether `inner` lies within `outer`.
inline bool inside(const b2AABB& inner, const b2AABB& outer) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

/// How far (m) a moving thing's box may go before the static things near it are found again.
constexpr float kRoom = 0.5f;

/// Whether a pair of mover `m` and `s` of a static or kinematic body is looked for: a trigger
/// takes part, someone hears it, and a pair of two movers is found from the first of them.
bool wants(const KinematicTriggers::Part& m, const KinematicTriggers::Part& s) {
    if (s.body == m.body || (s.mover >= 0 && s.mover < m.mover)) return false;
    return (m.sensor || s.sensor) && (m.heard || s.heard);
}

/// Above this many children to look at, a kinematic trigger asks the broad phase instead.
constexpr int kListedChildren = 64;
} // namespace

/// Among many static things (a long terrain of many segments), the broad phase is asked, proxy by
/// proxy, so that a terrain chain is tested only at the segments near the trigger, once each.
struct KinematicTriggers::Sweep {
    const KinematicTriggers* triggers = nullptr;
    const b2BroadPhase* broadPhase = nullptr;
    const Part* self = nullptr;
    int child = 0;
    b2AABB box;
    b2ContactFilter* filter = nullptr;
    std::vector<std::pair<Collider*, Collider*>>* found = nullptr;

    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        if (!meet(box, proxy->aabb)) return true;
        Collider* b = Collider::of(other);
        // One pair is enough: the other segments of the same chain need no test.
        if (!found->empty() && found->back().first == self->collider && found->back().second == b)
            return true;
        const b2BodyType type = other->GetBody()->GetType();
        if (type == b2_dynamicBody) return true;
        // Another moving thing found this pair already, from its side.
        if (type == b2_kinematicBody && triggers->moverOf(other) < self->mover) return true;
        if (!self->heard && (!b || !heardSide(*b))) return true;
        if (overlaps(*self, child, box, other, proxy->childIndex, proxy->childIndex + 1, *filter))
            found->emplace_back(self->collider, b);
        return true;
    }
};

int KinematicTriggers::moverOf(const b2Fixture* f) const {
    auto it = std::lower_bound(moverOf_.begin(), moverOf_.end(), std::pair<const b2Fixture*, int>(f, -1));
    return it != moverOf_.end() && it->first == f ? it->second : -1;
}

void KinematicTriggers::gather(const std::vector<Body*>& bodies) {
    still_.clear();
    staticParts_.clear();
    directParts_.clear();
    directSensors_.clear();
    statics_.clear();
    movers_.clear();
    moverOf_.clear();
    gatheredFrom_ = bodies;
    dirty_ = false;
    b2World* world = nullptr;
    for (Body* body : bodies) {
        b2Body* b = body->box2d();
        if (!b || b->GetType() != b2_kinematicBody) continue;
        world = b->GetWorld();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            moverOf_.emplace_back(f, int(movers_.size()));
            movers_.push_back(partOf(f));
            movers_.back().mover = moverOf_.back().second;
        }
    }
    std::sort(moverOf_.begin(), moverOf_.end());
    if (world) {
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() == b2_dynamicBody) continue;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (!Collider::of(f)) continue;
                const std::size_t k = still_.size();
                still_.push_back(partOf(f));
                still_.back().mover = moverOf(f);
                if (b->GetType() == b2_staticBody) {
                    staticParts_.push_back(k);
                } else {
                    directParts_.push_back(k);
                    if (f->IsSensor()) directSensors_.push_back(k);
                }
                if (b->GetType() == b2_staticBody && (statics_.empty() || statics_.back().body != b))
                    statics_.push_back({b, b->GetTransform()});
            }
        }
    }
    listen();
}

bool KinematicTriggers::nearBy(Part& p, const b2AABB& box) const {
    if (p.children == 1) return meet(box, p.fixture->GetAABB(0));
    if (p.body->GetType() == b2_staticBody) {
        // A terrain's many segments are passed over at once where the trigger is nowhere near.
        const b2Transform& xf = p.body->GetTransform();
        if (p.boundAt != shapes_ || !sameBits(xf, p.at)) {
            p.bound = p.fixture->GetAABB(0);
            for (int j = 1; j < p.children; ++j) p.bound.Combine(p.fixture->GetAABB(j));
            p.at = xf;
            p.boundAt = shapes_;
        }
        if (!meet(box, p.bound)) return false;
    }
    for (int j = 0; j < p.children; ++j)
        if (meet(box, p.fixture->GetAABB(j))) return true;
    return false;
}

void KinematicTriggers::noteStaticMoves() {
    bool changed = shapes_ != shapesSeen_;
    shapesSeen_ = shapes_;
    for (std::size_t i = 0; i < statics_.size();) {
        if (sameBits(statics_[i].body->GetTransform(), statics_[i].at)) {
            ++i;
            continue;
        }
        // A static body moved by code (a swinging blade without a body of its own) is looked at
        // every step from now on, like a kinematic one.
        const b2Body* body = statics_[i].body;
        auto moves = [&](std::size_t k) { return still_[k].body == body; };
        std::copy_if(staticParts_.begin(), staticParts_.end(), std::back_inserter(directParts_), moves);
        std::copy_if(staticParts_.begin(), staticParts_.end(), std::back_inserter(directSensors_),
                     [&](std::size_t k) { return moves(k) && still_[k].sensor; });
        staticParts_.erase(std::remove_if(staticParts_.begin(), staticParts_.end(), moves),
                           staticParts_.end());
        statics_.erase(statics_.begin() + std::ptrdiff_t(i));
        changed = true;
    }
    if (changed) ++epoch_;
}

void KinematicTriggers::listen() {
    heardAt_ = Entity::behavioursAdded();
    heardChildren_ = 0;
    stillChildren_ = 0;
    // Who hears what decides which pairs are looked for: the static things kept near each mover
    // are found again if that changed (not for every spark or drop that comes with a behaviour).
    bool changed = false;
    auto hear = [&](Part& p) {
        const bool heard = p.collider && heardSide(*p.collider);
        changed = changed || heard != p.heard;
        p.heard = heard;
    };
    for (Part& m : movers_) hear(m);
    for (std::size_t k = 0; k < still_.size(); ++k) {
        Part& p = still_[k];
        stillChildren_ += p.children;
        hear(p);
        if (p.heard) heardChildren_ += p.children;
    }
    if (changed) ++epoch_;
}

void KinematicTriggers::update(const std::vector<Body*>& bodies, b2ContactFilter& filter,
                               ContactEvents& events) {
    now_.clear();
    found_.clear();
    if (dirty_ || bodies != gatheredFrom_)
        gather(bodies);
    else if (heardAt_ != Entity::behavioursAdded())
        // A behaviour came: what nobody heard may be heard now, and its enter is owed.
        listen();
    noteStaticMoves();
    for (Part& m : movers_) {
        if (!m.body->IsEnabled()) continue;
        for (int i = 0; i < m.children; ++i) {
            const b2AABB box = m.fixture->GetAABB(i);
            if (m.sensor && (m.heard ? stillChildren_ : heardChildren_) > kListedChildren) {
                // Among many static things (a long terrain of many segments), the broad phase is
                // asked.
                Sweep q;
                q.triggers = this;
                q.broadPhase = &m.body->GetWorld()->GetContactManager().m_broadPhase;
                q.self = &m;
                q.child = i;
                q.box = box;
                q.filter = &filter;
                q.found = &found_;
                m.body->GetWorld()->GetContactManager().m_broadPhase.Query(&q, box);
                continue;
            }
            auto test = [&](Part& s) {
                if (!s.body->IsEnabled() || !nearBy(s, box)) return;
                if (overlaps(m, i, box, s.fixture, 0, s.children, filter))
                    found_.emplace_back(m.collider, s.collider);
            };
            if (m.children == 1) {
                // The static things near a moving thing stay the same until it leaves the room
                // around where it was when they were found, or one of them moves or changes.
                if (m.nearAt != epoch_ || !inside(box, m.room)) {
                    m.room = box;
                    m.room.lowerBound -= b2Vec2(kRoom, kRoom);
                    m.room.upperBound += b2Vec2(kRoom, kRoom);
                    m.nearAt = epoch_;
                    m.near.clear();
                    for (std::size_t k : staticParts_) {
                        Part& s = still_[k];
                        // A switched-off body's boxes are not kept up to date: it is looked at
                        // every step.
                        if (wants(m, s) && (!s.body->IsEnabled() || nearBy(s, m.room))) m.near.push_back(k);
                    }
                }
                for (std::size_t k : m.near) test(still_[k]);
            } else {
                for (std::size_t k : staticParts_)
                    if (wants(m, still_[k])) test(still_[k]);
            }
            // A solid thing meets only triggers.
            for (std::size_t k : m.sensor ? directParts_ : directSensors_)
                if (wants(m, still_[k])) test(still_[k]);
        }
    }
    for (auto& [a, b] : found_) now_.push_back({contactPairKey(a->physicsId(), b->physicsId()), a, b});
    std::sort(now_.begin(), now_.end());
    now_.erase(
        std::unique(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        now_.end());
    // New pairs begin, vanished ones end (both lists are sorted by key).
    std::size_t i = 0, j = 0;
    while (i < now_.size() || j < before_.size()) {
        if (j == before_.size() || (i < now_.size() && now_[i].key < before_[j].key)) {
            events.begin(*now_[i].a, *now_[i].b, true);
            ++i;
        } else if (i == now_.size() || before_[j].key < now_[i].key) {
            events.end(*before_[j].a, *before_[j].b);
            ++j;
        } else {
            ++i, ++j;
        }
    }
    std::swap(now_, before_);
}

void KinematicTriggers::forget(const Collider& c, ContactEvents& events) {
    if (before_.empty()) return;
    auto gone = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    for (const Pair& p : before_)
        if (gone(p)) events.end(*p.a, *p.b);
    before_.erase(std::remove_if(before_.begin(), before_.end(), gone), before_.end());
}

} // namespace tr
