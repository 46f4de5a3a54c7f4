#pragma once
// The base of every collider: solid or trigger, friction, bounciness, density, and the Box2D
// fixtures it keeps on the nearest body (its own entity's, an ancestor's, or a static body of its
// own when there is none).
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/physics/ListenerList.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsMath.h"

namespace tr {

class Body;
class PhysicsWorld;

/// The Box2D shapes of one collider, in its body's frame.
struct ColliderShapes {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Polygon;
    b2CircleShape circle;
    b2PolygonShape polygon;
    /// One chain, or two facing opposite ways for a two-sided edge.
    b2ChainShape chains[2];
    int chainCount = 0;
};

class Collider : public Component {
public:
    /// The world this collider is in (none before it is attached, or after its world went).
    PhysicsWorld* world() const { return world_; }
    ~Collider() override;

    /// A trigger reports what enters and leaves it and stops nothing.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    /// Friction coefficient (>= 0); two sides mix as the square root of the product.
    float friction() const { return friction_; }
    void setFriction(float f);
    /// Restitution 0..1 (0: no bounce); the bouncier side wins.
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    /// Density in kg/m^2 (>= 0). On a body with a mass set, only the ratios between its colliders matter.
    float density() const { return density_; }
    void setDensity(float kgPerSquareMetre);
    /// Empty: it meets whatever its layer meets. Otherwise only colliders whose entity bears this
    /// tag: a zone that cares for the rider's root alone then costs Box2D nothing for his limbs.
    /// A tag changed later counts from the next step.
    const std::string& onlyTagged() const { return onlyTagged_; }
    void setOnlyTagged(std::string tag);
    /// Set in the category bits of the fixtures of a collider that meets only one tag (nothing
    /// else reads those bits: the layer travels in the group index).
    static constexpr std::uint16_t kOnlyTaggedBit = 0x8000;

    /// The Body this collider belongs to: the nearest on its entity or an ancestor; nullptr when it
    /// stands alone (then it has a static body of its own that follows its entity).
    Body* attachedBody() const;
    /// True while it takes part in the simulation (enabled, active, with a valid shape).
    bool simulated() const { return fixtureCount_ > 0; }
    /// World-space bounding box (m); false when not simulated.
    bool worldBounds(glm::vec2& lo, glm::vec2& hi) const;

    // For the physics module -----------------------------------------------------------------------
    std::uint32_t physicsId() const { return id_; }
    /// The Body whose entity hears this collider's events (kept after the fixtures went).
    Body* eventBody() const { return host_.get(); }
    int fixtureCount() const { return fixtureCount_; }
    b2Fixture* fixture(int i) const { return fixtures_[i]; }
    /// Drops the fixtures and builds them again on the nearest body.
    void rebuild();
    /// Before the step: follows moves by code of its entity relative to its body.
    void syncIn();
    /// Box2D destroyed the fixture with its body.
    void fixtureGone(b2Fixture* f);
    void worldGone();
    static Collider* of(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
    /// Behaviours of this collider's entity ([0]) and of its body's entity ([1]), kept for events.
    ListenerList listeners[2];

protected:
    /// Fills `out` with the shapes in the frame that `toHost` maps the entity's local coordinates
    /// into. Returns why it cannot (empty when it can).
    virtual std::string makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const = 0;
    /// A setter changed the shape: update the fixtures.
    void shapeChanged();

    template <class T>
    static void describeCommon(TypeBuilder<T>& t) {
        t.fieldWith("isTrigger", "true or false",
                    [](T& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                        return Codec<bool>::read(j, c.trigger_, ctx, e);
                    });
        t.fieldWith("friction", "a number >= 0",
                    [](T& c, const FieldValue& j, const LoadContext&, std::string& e) {
                        return readNumber(j, c.friction_, 0.f, false, e);
                    });
        t.fieldWith("bounciness", "a number from 0 to 1",
                    [](T& c, const FieldValue& j, const LoadContext&, std::string& e) {
                        return readNumber(j, c.bounciness_, 0.f, false, e, 1.f);
                    });
        t.fieldWith("density", "a number >= 0",
                    [](T& c, const FieldValue& j, const LoadContext&, std::string& e) {
                        return readNumber(j, c.density_, 0.f, false, e);
                    });
        t.fieldWith("onlyTagged", "a tag",
                    [](T& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                        return readTag(j, c.onlyTagged_, ctx, e);
                    });
    }
    static bool readTag(const FieldValue& j, std::string& out, const LoadContext& ctx, std::string& error);

    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onLayerChanged() override;
    void onTagChanged() override;
    void onDestroying() override;
    /// Logs a problem with this collider once (until it changes).
    void warnOnce(const std::string& problem);

    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.f;
    float density_ = 1.f;
    std::string onlyTagged_;

private:
    Body* findHost() const;
    /// findHost(), remembered while neither the entity tree nor the world's bodies change.
    Body* currentHost();
    void teardown();
    bool updateInPlace(const ColliderShapes& s);
    b2Filter filter() const;

    PhysicsWorld* world_ = nullptr;
    Ref<Body> host_;
    std::uint64_t hostTree_ = ~std::uint64_t(0);   ///< host_ found at this tree version...
    std::uint64_t hostBodies_ = ~std::uint64_t(0); ///< ...and this bodies version of the world
    b2Body* ownBody_ = nullptr;
    b2Fixture* fixtures_[2] = {nullptr, nullptr};
    int fixtureCount_ = 0;
    std::uint32_t id_ = 0;
    std::uint64_t stamp_ = 0;
    phys::Affine2 toHost_;
    std::string warned_;
};

} // namespace tr
