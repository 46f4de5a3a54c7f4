#pragma once
// Box2D only reports touches where one side is dynamic, so a kinematic saw passing a static trigger
// zone (or a kinematic trigger sweeping over static things) would go unseen. This finds those
// overlaps itself after each step and feeds them to the contact events as trigger touches.
#include <box2d/b2_world_callbacks.h>
#include <cstdint>
#include <utility>
#include <vector>

class b2Fixture;
class b2World;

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
    /// Fixtures came or went, or a body changed type: the triggers a solid kinematic body can
    /// meet are gathered again.
    void fixturesChanged() { sensorsDirty_ = true; }
    void clear() { now_.clear(), before_.clear(), sensors_.clear(), sensorsDirty_ = true; }

private:
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    void gatherSensors(b2World& world);

    std::vector<Pair> now_, before_;
    /// Trigger fixtures on static and kinematic bodies: the only things a solid kinematic body
    /// can report an overlap with. A level has a handful, so these are tested one by one rather
    /// than by asking the broad phase for everything near every moving saw.
    std::vector<b2Fixture*> sensors_;
    bool sensorsDirty_ = true;
    std::vector<std::pair<Collider*, Collider*>> found_;
};

} // namespace tr
