#pragma once
#include <box2d/b2_distance_joint.h>
// The base of every joint: a component on the entity whose Body is the joint's first body,
// holding on to a connected Body (or to the world). Its Box2D joint exists while the component is
// enabled on an active entity and both bodies exist; disabling destroys it and enabling makes it
// again from the settings kept here, anchors and reference angle included.
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsFields.h"

namespace tr {

class PhysicsWorld;

class Joint : public Component {
public:
    ~Joint() override;

    /// The Body this joint is on (the one on its own entity).
    Body* body() const;
    /// The Body at the other end; empty: the joint holds on to the world at `connectedAnchor`.
    Body* connectedBody() const { return connected_.get(); }
    /// Changing it measures the joint again from the current poses at the next step.
    void setConnectedBody(Body* other);
    /// Anchor in this entity's local coordinates (m).
    glm::vec2 anchor() const { return anchor_; }
    void setAnchor(glm::vec2 local);
    /// Anchor in the connected entity's local coordinates (in world coordinates when there is no
    /// connected body). Hinges, wheels and sliders measure it from `anchor` when first made
    /// (the two anchors meet); springs and distance joints use the connected origin. Setting it
    /// turns the measuring off.
    glm::vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(glm::vec2 p);
    /// True: the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    /// Reaction force in newtons above which the joint breaks (infinity: never).
    float breakForce() const { return breakForce_; }
    void setBreakForce(float newtons);
    /// True once it broke: its entity's behaviours heard onJointBreak once, and it stays broken.
    bool broken() const { return broken_; }
    /// True while the Box2D joint exists.
    bool connected() const { return joint_ != nullptr; }
    /// Force in newtons the joint applied during the last step (on one of its bodies; its size
    /// is what a break force is compared with).
    glm::vec2 reactionForce() const;
    /// Torque in newton-metres the joint applied during the last step.
    float reactionTorque() const;

    // For the physics module -----------------------------------------------------------------------
    /// Before the step: makes the Box2D joint when wanted and both bodies exist.
    void syncIn();
    /// Whether syncIn() may have anything to do (the Box2D joint is not made yet).
    bool waiting() const { return !joint_ && !broken_; }
    /// Whether checkBreak() may have anything to do.
    bool breakable() const { return joint_ && breakForce_ < INFINITY; }
    /// After the step: breaks the joint when the reaction force is over the break force.
    void checkBreak();
    /// Box2D destroyed the joint with one of its bodies.
    void jointGone();
    void worldGone();

protected:
    /// Where the joint is made: this entity's body (a) and the connected one or the world's (b),
    /// anchors in each body's frame, and the reference angle (b's angle minus a's, radians).
    struct Frame {
        b2Body* a = nullptr;
        b2Body* b = nullptr;
        b2Vec2 localA{0.f, 0.f}, localB{0.f, 0.f};
        float referenceAngle = 0.f;
    };
    virtual b2Joint* create(b2World& world, const Frame& f) = 0;
    /// The distance between the two anchors in the frame's current poses (metres).
    static float anchorDistance(const Frame& f);
    /// A Box2D distance definition over the frame's anchors: `length` metres (a negative length
    /// means `measured`), collision as the joint's flag says; limits and stiffness are the caller's.
    b2DistanceJointDef distanceDef(const Frame& f, float length, float measured) const;
    /// The first time the joint is made: measure what is measured from the poses (a rest length).
    virtual void measure(const Frame&) {}
    /// Radians: the joint angle the reference turn is chosen around (the middle of a hinge's limits).
    virtual float angleMiddle() const { return 0.f; }
    /// A direction in this entity's local axes, in the frame of `body` (unit length).
    b2Vec2 axisIn(glm::vec2 localAxis, const b2Body* body) const;
    /// For settings Box2D cannot change on a live joint: it is made again at the next step.
    void remake();
    void warnOnce(const std::string& problem);

    template <class T>
    static void describeCommon(TypeBuilder<T>& t) {
        t.fieldWith("connectedBody", Codec<Ref<Body>>::label(),
                    [](T& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                        return Codec<Ref<Body>>::read(j, c.connected_, ctx, e);
                    });
        t.fieldWith("anchor", "[x, y]",
                    [](T& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                        return Codec<glm::vec2>::read(j, c.anchor_, ctx, e);
                    });
        t.fieldWith("connectedAnchor", "[x, y]",
                    [](T& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                        c.autoConnectedAnchor_ = false;
                        return Codec<glm::vec2>::read(j, c.connectedAnchor_, ctx, e);
                    });
        t.fieldWith("enableCollision", "true or false",
                    [](T& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                        return Codec<bool>::read(j, c.enableCollision_, ctx, e);
                    });
        t.fieldWith("breakForce", "a number above 0 or \"infinity\"",
                    [](T& c, const FieldValue& j, const LoadContext&, std::string& e) {
                        return readLimit(j, c.breakForce_, e);
                    });
    }

    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onDestroying() override;

    b2Joint* joint_ = nullptr;
    Ref<Body> connected_;
    glm::vec2 anchor_{0.f};
    glm::vec2 connectedAnchor_{0.f};
    bool autoConnectedAnchor_ = true;
    bool enableCollision_ = false;
    float breakForce_ = INFINITY;

private:
    void destroyJoint();

    PhysicsWorld* world_ = nullptr;
    bool measured_ = false;      ///< connected anchor and reference angle are known
    float referenceAngle_ = 0.f; ///< radians, as first measured
    bool broken_ = false;
    std::string warned_;
};

} // namespace tr
