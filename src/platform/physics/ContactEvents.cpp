/*
 * Keeps a table of touching collider pairs and turns its changes into calls on behaviours. Begin
 * and end callbacks only adjust a pair's count and queue its slot; a later delivery compares that
 * count with whether an enter was already sent, and the difference decides between enter, exit and
 * nothing. Slots are recycled through a free list, so the index, the change queue and the entered
 * list all hold slot numbers rather than pointers. One flag keeps a delivery from starting inside
 * another, which lets handlers change the table and lets the scratch lists be reused.
 */
#include "platform/physics/ContactEvents.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {

namespace {
// The reference is tested first because the raw pointer may outlive its collider; only then is c
// read.
bool live(Collider* c, const Ref<Collider>& ref) { return ref && c->isActiveAndEnabled(); }

Entity* sideEntity(Collider* c) {
    Body* b = c->eventBody();
    return b ? b->entity() : c->entity();
}
} // namespace

// Box2D's callbacks ---------------------------------------------------------------------------------

std::size_t ContactEvents::touchFor(Collider& a, Collider& b) {
    // Both orders of a pair give one key: ids 7 and 3 make (3 << 32) | 7 either way, so further
    // contacts between the two colliders land in the same slot.
    std::uint64_t key = contactPairKey(a.physicsId(), b.physicsId());
    if (auto it = index_.find(key); it != index_.end()) return it->second;
    std::size_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = touches_.size();
        touches_.emplace_back();
    }
    Touch& t = touches_[i];
    t = Touch{};
    // The lower id becomes side a whichever fixture Box2D lists first, which gives the stored
    // normal and velocity a fixed direction.
    bool aFirst = a.physicsId() < b.physicsId();
    t.a = aFirst ? &a : &b;
    t.b = aFirst ? &b : &a;
    t.refA = Ref<Collider>(t.a);
    t.refB = Ref<Collider>(t.b);
    t.key = key;
    t.used = true;
    index_[key] = i;
    return i;
}

// A slot has at most one pending entry, and only its state at delivery counts. A pair whose count
// goes 1, 0, 1 between deliveries sends nothing if its enter was already sent; one that both
// begins and ends in between is dropped unheard.
void ContactEvents::changed(std::size_t i) {
    if (touches_[i].queued) return;
    touches_[i].queued = true;
    changes_.push_back(i);
}

void ContactEvents::contactData(std::size_t i, b2Contact* c, glm::vec2& point, glm::vec2& normal,
                                glm::vec2& relative) const {
    const Touch& t = touches_[i];
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    b2Vec2 p(0.f, 0.f);
    for (int k = 0; k < n; ++k) p += wm.points[k];
    // Two points at x = 1 and x = 3 give x = 2. Without points, the middle between the two bodies'
    // centres of mass stands in.
    if (n > 0)
        p *= 1.f / float(n);
    else
        p = 0.5f *
            (c->GetFixtureA()->GetBody()->GetWorldCenter() + c->GetFixtureB()->GetBody()->GetWorldCenter());
    b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    // Box2D's normal runs from fixture A to fixture B. When fixture A belongs to side b, normal
    // and velocity are both reversed, so they keep meaning a to b and b minus a.
    bool flipped = Collider::of(c->GetFixtureA()) != t.a;
    point = phys::toGlm(p);
    normal = phys::toGlm(flipped ? -wm.normal : wm.normal);
    relative = phys::toGlm(flipped ? va - vb : vb - va);
}

void ContactEvents::BeginContact(b2Contact* c) {
    Collider* a = Collider::of(c->GetFixtureA());
    Collider* b = Collider::of(c->GetFixtureB());
    if (!a || !b || a == b) return;
    std::size_t i = touchFor(*a, *b);
    Touch& t = touches_[i];
    t.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    // Only the contact that opens a new touch records impact data; a second segment of the same
    // chain finds the count at 1 and leaves it alone. Box2D calls this before it solves the
    // contact, so the velocities are still those of the approach.
    if (t.count == 0 && !t.entered && !t.trigger) contactData(i, c, t.point, t.normal, t.relative);
    if (!t.contact) t.contact = c;
    ++t.count;
    changed(i);
}

void ContactEvents::EndContact(b2Contact* c) {
    Collider* a = Collider::of(c->GetFixtureA());
    Collider* b = Collider::of(c->GetFixtureB());
    if (!a || !b || a == b) return;
    auto it = index_.find(contactPairKey(a->physicsId(), b->physicsId()));
    if (it == index_.end()) return;
    Touch& t = touches_[it->second];
    // Box2D may free or reuse the contact after this callback, so the pointer must not be kept.
    if (t.contact == c) t.contact = nullptr;
    if (t.count > 0) --t.count;
    changed(it->second);
}

// No Box2D contact stands behind such an overlap, so no impact data is taken. Each call needs a
// matching end(), or the count never returns to 0 and no exit follows.
void ContactEvents::begin(Collider& a, Collider& b, bool trigger) {
    std::size_t i = touchFor(a, b);
    touches_[i].trigger = touches_[i].trigger || trigger;
    ++touches_[i].count;
    changed(i);
}

void ContactEvents::end(Collider& a, Collider& b) {
    auto it = index_.find(contactPairKey(a.physicsId(), b.physicsId()));
    if (it == index_.end()) return;
    if (touches_[it->second].count > 0) --touches_[it->second].count;
    changed(it->second);
}

void ContactEvents::jointBroke(Joint& joint) { breaks_.emplace_back(&joint); }

void ContactEvents::clear() {
    touches_.clear();
    free_.clear();
    index_.clear();
    changes_.clear();
    entered_.clear();
    breaks_.clear();
}

void ContactEvents::release(std::size_t i) {
    // The key has to be read before the slot is reset.
    index_.erase(touches_[i].key);
    touches_[i] = Touch{};
    free_.push_back(i);
}

// Delivery --------------------------------------------------------------------------------------------

void ContactEvents::deliver() {
    if (delivering_ || world_.closing()) return;
    delivering_ = true;
    // Each pass picks up what the handlers before it changed: a touch ended by a stay handler gets
    // its exit before joint breaks are told.
    processChanges();
    deliverStays();
    processChanges();
    deliverBreaks();
    processChanges();
    delivering_ = false;
}

void ContactEvents::flushOutsideStep() {
    // Only enters and exits go out here, no stays or breaks. When a handler causes this call, the
    // delivery already running picks the change up.
    if (delivering_ || world_.closing() || world_.inPhysicsStage() || changes_.empty()) return;
    delivering_ = true;
    processChanges();
    delivering_ = false;
}

void ContactEvents::processChanges() {
    // Handlers may end more touches (destroying, switching off): those join the end of the list.
    for (std::size_t k = 0; k < changes_.size(); ++k) {
        std::size_t i = changes_[k];
        Touch& t = touches_[i];
        // Cleared before any handler runs, so that a change made by one can queue this slot again.
        t.queued = false;
        if (!t.used) continue;
        if (t.count > 0 && !t.entered) {
            if (live(t.a, t.refA) && live(t.b, t.refB)) {
                // Marked before sending: if an enter handler ends this very touch, the slot is
                // queued again and its next turn finds the exit owed.
                t.entered = true;
                t.fresh = true;
                // Keeps the list sorted, as the binary search on exit requires: slot 7 goes into
                // {2, 5, 9} before the 9.
                entered_.insert(std::lower_bound(entered_.begin(), entered_.end(), i), i);
                send(i, Kind::Enter);
            }
        } else if (t.count == 0 && t.entered) {
            t.entered = false;
            if (auto at = std::lower_bound(entered_.begin(), entered_.end(), i);
                at != entered_.end() && *at == i)
                entered_.erase(at);
            // Unlike an enter, an exit is not held back when a collider is off or destroyed, since
            // the other side still has to hear of it.
            send(i, Kind::Exit);
        }
        // Looks the slot up again instead of using t, which dangles if a handler started a touch
        // and the table grew. A slot queued again is kept, so no other pair can take it while an
        // entry still points at it.
        if (touches_[i].used && touches_[i].count == 0 && !touches_[i].entered && !touches_[i].queued)
            release(i);
    }
    changes_.clear();
}

void ContactEvents::deliverStays() {
    // Read once, before any handler runs: a behaviour added during this pass makes the number
    // stored in deafAt out of date, so the touch is checked again next time.
    const std::uint64_t behaviours = Entity::behavioursAdded();
    // Nothing below adds or ends touches: the handlers' changes wait for processChanges().
    for (std::size_t k = 0; k < entered_.size(); ++k) {
        const std::size_t i = entered_[k];
        Touch& t = touches_[i];
        if (!t.used) continue;
        if (t.fresh) {
            t.fresh = false;
            continue;
        }
        // A count of 0 here means the touch ended during this pass; its exit waits for the next
        // processChanges().
        if (t.trigger || !t.entered || t.count == 0 || t.deafAt == behaviours) continue;
        // Most touches are heard by nobody who cares for stays (a drop on the ground, a wheel on
        // the road): they are passed over before anything is gathered for them.
        if (!t.refA || !t.refB) continue;
        // Both sides must be deaf, since one listener is enough to need the stay.
        if (deafToStays(t.a) && deafToStays(t.b)) {
            t.deafAt = behaviours;
            continue;
        }
        if (!live(t.a, t.refA) || !live(t.b, t.refB)) continue;
        send(i, Kind::Stay);
    }
}

void ContactEvents::deliverBreaks() {
    for (std::size_t k = 0; k < breaks_.size(); ++k) {
        Joint* j = breaks_[k].get();
        if (!j || !j->entity()->activeInHierarchy()) continue;
        // Gathered before any call, because a handler may change the component list being walked;
        // each behaviour is then checked again just before its turn.
        std::vector<Behaviour*> to;
        for (auto& c : j->entity()->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->alive() && b->enabled() && b->started())
                to.push_back(b);
        for (Behaviour* b : to)
            if (b->alive() && b->enabled() && b->entity()->activeInHierarchy()) b->onJointBreak(*j);
    }
    breaks_.clear();
}

bool ContactEvents::deafToStays(Collider* c) {
    // The same two lists listeners() reads, whether or not their entities are active: a list
    // that is deaf now is deaf to every stay, heard or not.
    if (!c->listeners[0].deafToStays(*c->entity())) return false;
    // A body on the collider's own entity adds no further listeners, so the first list has already
    // answered.
    Body* body = c->eventBody();
    return !body || body->entity() == c->entity() || c->listeners[1].deafToStays(*body->entity());
}

void ContactEvents::listeners(Collider* c, std::vector<Behaviour*>& out) {
    out.clear();
    auto add = [&](Entity* e, ListenerList& list) {
        if (!e->activeInHierarchy()) return;
        for (const Ref<Behaviour>& r : list.of(*e))
            if (Behaviour* b = r.get(); b && b->enabled() && b->started()) out.push_back(b);
    };
    // The collider's own entity hears first, then its body's. Comparing the entities keeps a
    // behaviour from being called twice when both are the same.
    add(c->entity(), c->listeners[0]);
    if (Body* body = c->eventBody(); body && body->entity() != c->entity())
        add(body->entity(), c->listeners[1]);
}

void ContactEvents::call(const std::vector<Behaviour*>& to, Kind kind, bool trigger, const Collision& col) {
    for (Behaviour* b : to) {
        // An earlier handler may have switched this one off or destroyed its entity.
        if (!b->alive() || !b->enabled() || !b->entity()->activeInHierarchy()) continue;
        if (trigger) {
            if (kind == Kind::Enter)
                b->onTriggerEnter(*col.otherCollider);
            else if (kind == Kind::Exit)
                b->onTriggerExit(*col.otherCollider);
        } else if (kind == Kind::Enter) {
            b->onContactEnter(col);
        } else if (kind == Kind::Stay) {
            b->onContactStay(col);
        } else {
            b->onContactExit(col);
        }
    }
}

void ContactEvents::send(std::size_t i, Kind kind) {
    // Copy what is needed: handlers may end touches and so change the table.
    Collider* a = touches_[i].a;
    Collider* b = touches_[i].b;
    const bool trigger = touches_[i].trigger;
    listeners(a, scratchA_);
    listeners(b, scratchB_);
    if (kind == Kind::Stay) {
        // Most behaviours ignore stays: working out the contact point for them would be wasted.
        auto deaf = [](Behaviour* x) { return !x->hearsContactStays(); };
        scratchA_.erase(std::remove_if(scratchA_.begin(), scratchA_.end(), deaf), scratchA_.end());
        scratchB_.erase(std::remove_if(scratchB_.begin(), scratchB_.end(), deaf), scratchB_.end());
    }
    if (scratchA_.empty() && scratchB_.empty()) return;
    glm::vec2 point = touches_[i].point, normal = touches_[i].normal, relative = touches_[i].relative;
    if (kind == Kind::Stay && touches_[i].contact)
        contactData(i, touches_[i].contact, point, normal, relative);
    if (kind == Kind::Exit) relative = glm::vec2(0.f);
    // Each side gets the normal pointing towards itself and the other's velocity minus its own.
    // With ground as a and a box falling at 5 m/s as b, the stored normal is (0, 1) and velocity
    // (0, -5): the ground gets (0, -1) and (0, -5), the box (0, 1) and (0, 5).
    Collision forA{sideEntity(b), a, b, relative, point, -normal};
    Collision forB{sideEntity(a), b, a, -relative, point, normal};
    // No delivery nests inside another, so the two scratch lists stay put while handlers run.
    call(scratchA_, kind, trigger, forA);
    call(scratchB_, kind, trigger, forB);
}

} // namespace tr
