#include "platform/physics/KinematicTriggers.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"

namespace tr {

namespace {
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
        if (!b2TestOverlap(box, other->GetAABB(j))) continue;
        if (b2TestOverlap(self.fixture->GetShape(), child, other->GetShape(), j, xa, xb)) return true;
    }
    return false;
}

/// A kinematic trigger meets solid things too: the broad phase is asked, proxy by proxy, so that
/// a terrain chain is tested only at the segments near the trigger, once each.
struct Sweep {
    const b2BroadPhase* broadPhase = nullptr;
    const KinematicTriggers::Part* self = nullptr;
    int child = 0;
    b2AABB box;
    b2ContactFilter* filter = nullptr;
    std::vector<std::pair<Collider*, Collider*>>* found = nullptr;

    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        if (!b2TestOverlap(box, proxy->aabb)) return true;
        Collider* b = Collider::of(other);
        // One pair is enough: the other segments of the same chain need no test.
        if (!found->empty() && found->back().first == self->collider && found->back().second == b)
            return true;
        if (overlaps(*self, child, box, other, proxy->childIndex, proxy->childIndex + 1, *filter))
            found->emplace_back(self->collider, b);
        return true;
    }
};
} // namespace

void KinematicTriggers::gather(const std::vector<Body*>& bodies) {
    sensors_.clear();
    movers_.clear();
    gatheredFrom_ = bodies;
    dirty_ = false;
    b2World* world = nullptr;
    for (Body* body : bodies) {
        b2Body* b = body->box2d();
        if (!b || b->GetType() != b2_kinematicBody) continue;
        world = b->GetWorld();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) movers_.push_back(partOf(f));
    }
    if (!world) return;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (f->IsSensor() && Collider::of(f)) sensors_.push_back(partOf(f));
    }
}

void KinematicTriggers::update(const std::vector<Body*>& bodies, b2ContactFilter& filter,
                               ContactEvents& events) {
    now_.clear();
    found_.clear();
    if (dirty_ || bodies != gatheredFrom_) gather(bodies);
    bool zonesRead = false;
    for (const Part& m : movers_) {
        if (!m.body->IsEnabled()) continue;
        for (int i = 0; i < m.children; ++i) {
            const b2AABB& box = m.fixture->GetAABB(i);
            if (m.sensor) {
                Sweep q;
                q.broadPhase = &m.body->GetWorld()->GetContactManager().m_broadPhase;
                q.self = &m;
                q.child = i;
                q.box = box;
                q.filter = &filter;
                q.found = &found_;
                m.body->GetWorld()->GetContactManager().m_broadPhase.Query(&q, box);
                continue;
            }
            if (!zonesRead) {
                // The boxes of the triggers that take part this step, side by side: every solid
                // kinematic fixture is held against all of them.
                zonesRead = true;
                zones_.clear();
                for (std::size_t k = 0; k < sensors_.size(); ++k)
                    if (sensors_[k].body->IsEnabled())
                        for (int j = 0; j < sensors_[k].children; ++j)
                            zones_.push_back({sensors_[k].fixture->GetAABB(j), k});
            }
            // A trigger of several children is tested once, from the first child whose box meets.
            std::size_t tested = sensors_.size();
            for (const Zone& z : zones_) {
                if (z.sensor == tested || !b2TestOverlap(box, z.box)) continue;
                tested = z.sensor;
                const Part& s = sensors_[z.sensor];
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
