#include "platform/physics/KinematicTriggers.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <cmath>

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

/// A box that meets no other.
const b2AABB kNowhere = [] {
    b2AABB b;
    b.lowerBound.Set(INFINITY, INFINITY);
    b.upperBound.Set(-INFINITY, -INFINITY);
    return b;
}();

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
        // Another moving thing found this pair already, from its side.
        if (other->GetBody()->GetType() == b2_kinematicBody && triggers->moverOf(other) < self->mover)
            return true;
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
    sensors_.clear();
    zones_.clear();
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
                if (f->IsSensor()) {
                    sensors_.push_back(still_.size());
                    for (int j = 0; j < f->GetShape()->GetChildCount(); ++j)
                        zones_.push_back({kNowhere, still_.size()});
                }
                still_.push_back(partOf(f));
                still_.back().mover = moverOf(f);
            }
        }
    }
    listen();
}

void KinematicTriggers::listen() {
    heardAt_ = Entity::behavioursAdded();
    heard_.clear();
    heardChildren_ = 0;
    stillChildren_ = 0;
    for (Part& m : movers_) m.heard = m.collider && heardSide(*m.collider);
    for (std::size_t k = 0; k < still_.size(); ++k) {
        Part& p = still_[k];
        stillChildren_ += p.children;
        p.heard = p.collider && heardSide(*p.collider);
        if (!p.heard) continue;
        heard_.push_back(k);
        heardChildren_ += p.children;
    }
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
    bool zonesRead = false;
    for (const Part& m : movers_) {
        if (!m.body->IsEnabled()) continue;
        for (int i = 0; i < m.children; ++i) {
            const b2AABB box = m.fixture->GetAABB(i);
            if (m.sensor) {
                // A trigger meets solid things too. Nobody hears this one (a claw's finger)? Then
                // only what is heard is worth holding it against. A level's static and kinematic
                // things are few: a look at each costs less than a walk down the broad phase.
                const bool all = m.heard;
                if ((all ? stillChildren_ : heardChildren_) > kListedChildren) {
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
                const std::size_t n = all ? still_.size() : heard_.size();
                for (std::size_t k = 0; k < n; ++k) {
                    const Part& s = still_[all ? k : heard_[k]];
                    if ((s.mover >= 0 && s.mover < m.mover) || !s.body->IsEnabled()) continue;
                    for (int j = 0; j < s.children; ++j) {
                        if (!meet(box, s.fixture->GetAABB(j))) continue;
                        // The rest of its children are tested from here: one pair is enough.
                        if (overlaps(m, i, box, s.fixture, j, s.children, filter))
                            found_.emplace_back(m.collider, s.collider);
                        break;
                    }
                }
                continue;
            }
            if (!zonesRead) {
                // The boxes of the triggers, side by side: every solid kinematic fixture is held
                // against all of them. A switched-off trigger's box is one that meets nothing.
                zonesRead = true;
                Zone* z = zones_.data();
                for (std::size_t k : sensors_) {
                    const Part& s = still_[k];
                    if (s.body->IsEnabled())
                        for (int j = 0; j < s.children; ++j) (z++)->box = s.fixture->GetAABB(j);
                    else
                        for (int j = 0; j < s.children; ++j) (z++)->box = kNowhere;
                }
            }
            // A trigger of several children is tested once, from the first child whose box meets.
            std::size_t tested = still_.size();
            for (const Zone& z : zones_) {
                if (z.sensor == tested || !meet(box, z.box)) continue;
                const Part& s = still_[z.sensor];
                if ((!m.heard && !s.heard) || (s.mover >= 0 && s.mover < m.mover) || !s.body->IsEnabled())
                    continue;
                tested = z.sensor;
                if (overlaps(m, i, box, s.fixture, 0, s.children, filter))
                    found_.emplace_back(m.collider, s.collider);
            }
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
