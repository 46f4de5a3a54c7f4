#include "platform/core/Lifecycle.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Routine.h"

namespace tr {

namespace {
using State = Lifecycle::State;

bool live(const Behaviour& b) { return b.isActiveAndEnabled(); }
} // namespace

void Lifecycle::attached(Behaviour& b) {
    b.order_ = order_.size();
    order_.push_back(&b);
}

void Lifecycle::create(Entity* root) {
    if (!root || !root->activeInHierarchy()) return;
    std::vector<Behaviour*> fresh;
    std::vector<Entity*> stack{root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        if (!e->activeInHierarchy()) continue;
        for (auto& c : e->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->state_ == State::Attached && b->alive())
                fresh.push_back(b);
        for (std::size_t i = e->childCount(); i-- > 0;) stack.push_back(e->child(i));
    }
    std::sort(fresh.begin(), fresh.end(), [](Behaviour* a, Behaviour* b) { return a->order_ < b->order_; });
    // A hook may deactivate, destroy or create what comes later in the list: look again each time.
    for (Behaviour* b : fresh) {
        if (b->state_ != State::Attached || !b->alive() || !b->entity()->activeInHierarchy()) continue;
        b->state_ = State::Created;
        b->onCreated();
        settle(*b);
    }
}

void Lifecycle::enabledChanged(Behaviour& b) { settle(b); }

void Lifecycle::activeChanged(Behaviour& b, bool active) {
    // Deactivation ends the routines a behaviour owns; disabling does not.
    if (!active) routines_.stopAllOf(&b);
    settle(b);
}

void Lifecycle::destroying(Behaviour& b) {
    if (b.state_ == State::Destroyed) return;
    routines_.stopAllOf(&b);
    const State was = b.state_;
    b.state_ = State::Destroyed;
    b.queued_ = false;
    if (was == State::Enabled || was == State::Running) b.onDisabled();
    if (was != State::Attached) b.onDestroyed();
}

void Lifecycle::settle(Behaviour& b) {
    const bool now = live(b);
    switch (b.state_) {
    case State::Created:
        if (now) {
            b.state_ = State::Enabled;
            b.onEnabled();
            // Queued even if the hook disabled it again: it then keeps its place in the queue.
            if (b.state_ == State::Enabled || b.state_ == State::Created) queue(b);
        }
        break;
    case State::Enabled:
        if (!now) {
            b.state_ = State::Created;
            b.onDisabled();
        }
        break;
    case State::Running:
        if (!now) {
            b.state_ = State::Disabled;
            b.onDisabled();
        }
        break;
    case State::Disabled:
        if (now) {
            b.state_ = State::Running;
            b.onEnabled();
        }
        break;
    case State::Attached:
    case State::Destroyed:
        break;
    }
}

void Lifecycle::queue(Behaviour& b) {
    if (b.queued_) return;
    b.queued_ = true;
    startQueue_.push_back(&b);
}

void Lifecycle::runStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        b->queued_ = false;
        if (b->state_ != State::Enabled) continue;
        if (!TR_VERIFY(live(*b))) continue;
        b->state_ = State::Running;
        b->onStart();
    }
    startQueue_.clear();
}

void Lifecycle::callRunning(void (Behaviour::*hook)()) {
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = order_[i];
        if (b->state_ != State::Running) continue;
        // Every change of the enabled flag, the active state or the life of a behaviour is
        // reported here, so a Running behaviour is live; one that is not was missed by a report.
        if (!TR_VERIFY(live(*b))) continue;
        (b->*hook)();
    }
}

void Lifecycle::compact() {
    auto gone = [](const Behaviour* b) { return b->state_ == State::Destroyed || !b->alive(); };
    std::size_t w = 0;
    for (Behaviour* b : order_) {
        if (gone(b)) continue;
        b->order_ = w;
        order_[w++] = b;
    }
    order_.resize(w);
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
}

void Lifecycle::clear() {
    order_.clear();
    startQueue_.clear();
}

} // namespace tr
