#pragma once
// Contact and trigger events: Box2D's callbacks only count what touches what; after the step the
// changes are delivered as enter, stay and exit events to both sides, when nothing is locked.
//
// Touches are kept per pair of colliders, not per Box2D contact: a wheel rolling from one segment
// of a terrain chain onto the next stays one contact.
#include <box2d/b2_world_callbacks.h>
#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"

namespace tr {

class Behaviour;
class Collider;
class Joint;
class PhysicsWorld;
struct Collision;

/// One key for a pair of colliders' physics ids, the same whichever side comes first.
inline std::uint64_t contactPairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

class ContactEvents : public b2ContactListener {
public:
    explicit ContactEvents(PhysicsWorld& world) : world_(world) {}

    // Box2D's side: count only, never call game code here (the world is locked).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// A touch the engine found itself (kinematic things in static triggers).
    void begin(Collider& a, Collider& b, bool trigger);
    void end(Collider& a, Collider& b);
    /// A joint broke this step; its entity hears of it with the other events.
    void jointBroke(Joint& joint);

    /// After the step: enters and exits in the order they happened, then stays, then joint
    /// breaks. Handlers may destroy or switch off anything; what that ends is delivered too.
    void deliver();
    /// Exits caused by a change made outside a physics step are delivered at once (the colliders
    /// involved may be freed at the end of this frame). Inside a step they wait for deliver().
    void flushOutsideStep();
    /// Forgets everything without telling anyone (the scene is closing).
    void clear();

private:
    enum class Kind { Enter, Stay, Exit };
    struct Touch {
        Collider* a = nullptr; ///< the lower physics id
        Collider* b = nullptr;
        Ref<Collider> refA, refB;
        std::uint64_t key = 0;
        int count = 0; ///< Box2D contacts (or engine overlaps) now touching
        bool trigger = false;
        bool entered = false; ///< enter delivered: an exit is owed
        bool fresh = false;   ///< entered this step: no stay yet
        bool queued = false;
        bool used = false;
        /// Entity::behavioursAdded() when no behaviour of either side wanted stays (0: not
        /// known): until a behaviour is added somewhere, nobody can start wanting them.
        std::uint64_t deafAt = 0;
        b2Contact* contact = nullptr; ///< one of the touching Box2D contacts, for stay data
        glm::vec2 point{0.f}, normal{0.f}, relative{0.f}; ///< at impact; normal a->b, velocity b-a
    };

    std::size_t touchFor(Collider& a, Collider& b);
    void changed(std::size_t i);
    void processChanges();
    void deliverStays();
    void deliverBreaks();
    void send(std::size_t i, Kind kind);
    void release(std::size_t i);
    void contactData(std::size_t i, b2Contact* c, glm::vec2& point, glm::vec2& normal,
                     glm::vec2& relative) const;
    static void listeners(Collider* c, std::vector<Behaviour*>& out);
    /// No behaviour that hears `c`'s events wants stays.
    static bool deafToStays(Collider* c);
    static void call(const std::vector<Behaviour*>& to, Kind kind, bool trigger, const Collision& col);

    PhysicsWorld& world_;
    std::vector<Touch> touches_;
    std::vector<std::size_t> free_;
    std::unordered_map<std::uint64_t, std::size_t> index_;
    std::vector<std::size_t> changes_;
    /// The touches whose enter was delivered, by index: the only ones that may get stays, and in
    /// the order a walk over every touch would give them.
    std::vector<std::size_t> entered_;
    std::vector<Ref<Joint>> breaks_;
    bool delivering_ = false;
    std::vector<Behaviour*> scratchA_, scratchB_;
};

} // namespace tr
