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
    /// Fixtures came or went, or a body changed type: the fixtures of the static and kinematic
    /// bodies are gathered again.
    void fixturesChanged() { dirty_ = true; }
    /// A fixture's shape was changed where it stands: the boxes kept of static things are read
    /// again.
    void shapesChanged() { ++shapes_; }
    void clear() {
        now_.clear(), before_.clear(), still_.clear(), staticParts_.clear(), directParts_.clear(),
            directSensors_.clear();
        statics_.clear();
        movers_.clear(), moverOf_.clear(), dirty_ = true;
    }

    /// A fixture with what is asked of it every step, read once: Box2D's child count is a
    /// virtual call on the shape, and a saw's fixtures are held against what is near it each step.
    struct Part {
        b2Fixture* fixture = nullptr;
        b2Body* body = nullptr;
        Collider* collider = nullptr;
        int children = 0;
        bool sensor = false;
        /// Some behaviour sits where this fixture's events go. A pair of two deaf fixtures is not
        /// looked for: its enter and exit would reach nobody.
        bool heard = false;
        /// Its place in movers_ (-1: not on a kinematic body being moved): a pair of two
        /// movers is found from the first of them only.
        int mover = -1;
        /// Of a static fixture of several children: the box around them all, and what it was
        /// made at. A static body's boxes change only when it is moved or a shape changes.
        b2AABB bound;
        b2Transform at;
        std::uint64_t boundAt = 0; ///< shapes_ then (0: not made)
        /// Of a mover: the static parts (in still_) whose boxes meet `room`, found at epoch_
        /// `nearAt` (0: not yet).
        b2AABB room;
        std::uint64_t nearAt = 0;
        std::vector<std::size_t> near;
    };

private:
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    struct Sweep;
    void gather(const std::vector<Body*>& bodies);
    /// Finds out again who hears which fixture.
    void listen();
    int moverOf(const b2Fixture* f) const;
    /// A static body moved or a shape changed since the last step: epoch_ moves on.
    void noteStaticMoves();
    /// Whether a child of `p` has a box that meets `box`.
    bool nearBy(Part& p, const b2AABB& box) const;

    std::vector<Pair> now_, before_;
    /// Every fixture with a collider on a static or kinematic body.
    std::vector<Part> still_;
    /// still_ on static bodies that stay put, and on the others (kinematic, or static but moved
    /// by code): those are looked at every step. The static bodies that stay put, with where.
    std::vector<std::size_t> staticParts_, directParts_, directSensors_;
    struct Still {
        b2Body* body;
        b2Transform at;
    };
    std::vector<Still> statics_;
    /// Counts changes to what is near the movers: a static body moved, a shape changed, or who
    /// hears what.
    std::uint64_t epoch_ = 1, shapesSeen_ = 1;
    /// The children of the heard ones of still_, and of all of them: a trigger with more than a
    /// few dozen to look at asks the broad phase instead.
    int heardChildren_ = 0;
    int stillChildren_ = 0;
    /// Entity::behavioursAdded() when the heard flags were worked out.
    std::uint64_t heardAt_ = 0;
    /// The fixtures of the kinematic bodies passed to update(), in their order.
    std::vector<Part> movers_;
    /// movers_' fixtures, sorted, with their places.
    std::vector<std::pair<const b2Fixture*, int>> moverOf_;
    /// The bodies movers_ was gathered from: the list passed in is made again after bodies come
    /// and go, or change type.
    std::vector<Body*> gatheredFrom_;
    bool dirty_ = true;
    std::uint64_t shapes_ = 1;
    std::vector<std::pair<Collider*, Collider*>> found_;
};

} // namespace tr
