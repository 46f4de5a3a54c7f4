#pragma once
// Box2D only reports touches where one side is dynamic, so a kinematic saw passing a static trigger
// zone (or a kinematic trigger sweeping over static things) would go unseen. This finds those
// overlaps itself after each step and feeds them to the contact events as trigger touches.
#include <box2d/b2_world_callbacks.h>
#include <cstdint>
#include <vector>

namespace tr {

class Body;
class Collider;
class ContactEvents;

class KinematicTriggers {
public:
    /// Finds the trigger overlaps of every kinematic body with static and kinematic colliders.
    void update(const std::vector<Body*>& bodies, b2ContactFilter& filter, ContactEvents& events);
    /// The collider lost its fixtures: its overlaps end.
    void forget(const Collider& c, ContactEvents& events);
    void clear() { now_.clear(), before_.clear(); }

private:
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    std::vector<Pair> now_, before_;
};

} // namespace tr
