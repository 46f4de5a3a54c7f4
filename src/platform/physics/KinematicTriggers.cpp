#include "platform/physics/KinematicTriggers.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"

namespace tr {

namespace {
struct Finder : b2QueryCallback {
    b2Fixture* self = nullptr;
    int child = 0;
    b2AABB box;
    b2ContactFilter* filter = nullptr;
    std::vector<std::pair<Collider*, Collider*>>* found = nullptr;

    bool ReportFixture(b2Fixture* other) override {
        b2Body* ob = other->GetBody();
        if (ob == self->GetBody() || ob->GetType() == b2_dynamicBody) return true;
        if (!self->IsSensor() && !other->IsSensor()) return true;
        Collider* a = Collider::of(self);
        Collider* b = Collider::of(other);
        if (!a || !b || a == b || !filter->ShouldCollide(self, other)) return true;
        const b2Transform& xa = self->GetBody()->GetTransform();
        const b2Transform& xb = ob->GetTransform();
        for (int j = 0; j < other->GetShape()->GetChildCount(); ++j) {
            if (!b2TestOverlap(box, other->GetAABB(j))) continue;
            if (b2TestOverlap(self->GetShape(), child, other->GetShape(), j, xa, xb)) {
                found->emplace_back(a, b);
                break;
            }
        }
        return true;
    }
};
} // namespace

void KinematicTriggers::gatherSensors(b2World& world) {
    sensors_.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (f->IsSensor() && Collider::of(f)) sensors_.push_back(f);
    }
    sensorsDirty_ = false;
}

void KinematicTriggers::update(const std::vector<Body*>& bodies, b2ContactFilter& filter,
                               ContactEvents& events) {
    now_.clear();
    found_.clear();
    for (Body* body : bodies) {
        b2Body* b = body->box2d();
        if (!b || b->GetType() != b2_kinematicBody || !b->IsEnabled()) continue;
        if (sensorsDirty_) gatherSensors(*b->GetWorld());
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                Finder q;
                q.self = f;
                q.child = i;
                q.box = f->GetAABB(i);
                q.filter = &filter;
                q.found = &found_;
                if (f->IsSensor()) {
                    // A kinematic trigger meets solid things too: ask the broad phase.
                    b->GetWorld()->QueryAABB(&q, q.box);
                    continue;
                }
                for (b2Fixture* s : sensors_) {
                    if (!s->GetBody()->IsEnabled()) continue;
                    for (int j = 0; j < s->GetShape()->GetChildCount(); ++j) {
                        if (!b2TestOverlap(q.box, s->GetAABB(j))) continue;
                        q.ReportFixture(s);
                        break;
                    }
                }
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
