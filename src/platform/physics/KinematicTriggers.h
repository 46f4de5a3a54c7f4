#pragma once
// Box2D only reports touches where one side is dynamic, so a kinematic saw passing a static trigger
// zone (or a kinematic trigger sweeping over static things) would go unseen. This finds those
// overlaps itself after each step and feeds them to the contact events as trigger touches.
#include <box2d/b2_collision.h>
#include <box2d/b2_world_callbacks.h>
#include <cstdint>
#include <utility>
#include <vector>

class b2Body;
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
    /// meet, and the fixtures of the kinematic bodies, are gathered again.
    void fixturesChanged() { dirty_ = true; }
    void clear() { now_.clear(), before_.clear(), sensors_.clear(), movers_.clear(), dirty_ = true; }

    /// A fixture with what is asked of it every step, read once: Box2D's child count is a
    /// virtual call on the shape, and a saw's fixtures are tested against every zone each step.
    struct Part {
        b2Fixture* fixture = nullptr;
        b2Body* body = nullptr;
        Collider* collider = nullptr;
        int children = 0;
        bool sensor = false;
    };

private:
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    void gather(const std::vector<Body*>& bodies);

    std::vector<Pair> now_, before_;
    /// Trigger fixtures on static and kinematic bodies: the only things a solid kinematic body
    /// can report an overlap with. A level has a handful, so these are tested one by one rather
    /// than by asking the broad phase for everything near every moving saw.
    std::vector<Part> sensors_;
    /// The fixtures of the kinematic bodies passed to update(), in their order.
    std::vector<Part> movers_;
    /// The bodies movers_ was gathered from: the list passed in is made again after bodies come
    /// and go, or change type.
    std::vector<Body*> gatheredFrom_;
    bool dirty_ = true;
    struct Zone {
        b2AABB box;
        std::size_t sensor; ///< in sensors_
    };
    std::vector<Zone> zones_;
    std::vector<std::pair<Collider*, Collider*>> found_;
};

} // namespace tr
