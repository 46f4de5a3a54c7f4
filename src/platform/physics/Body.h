#pragma once
#include <vector>
// A rigid body: makes its entity (and the colliders on it and on descendants without bodies of
// their own) move under Box2D. The entity's pose is the truth between steps, the body's during one.
#include <box2d/b2_body.h>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace tr {

class PhysicsWorld;
class Collider;

enum class BodyType { Dynamic, Kinematic, Static };

/// Axes a force or impulse is given in.
enum class ForceSpace { World, Local };

template <>
struct Codec<BodyType> {
    static const char* label() { return "\"dynamic\", \"kinematic\" or \"static\""; }
    static bool read(const FieldValue& j, BodyType& out, const LoadContext&, std::string& err) {
        return EnumCodec<BodyType>::readNamed(j, out,
                                              {{"dynamic", BodyType::Dynamic},
                                               {"kinematic", BodyType::Kinematic},
                                               {"static", BodyType::Static}},
                                              err);
    }
};

/// One solid contact of a body as it stands after the last step (Body::solidContacts).
struct BodyContact {
    /// This body's collider and the other side's.
    Collider* own = nullptr;
    Collider* other = nullptr;
    /// How far the two shapes overlap (m); zero or less when they only touch.
    float depth = 0.f;
    /// Unit normal pointing from the other side towards this body.
    glm::vec2 normal{0.f};
};

class Body : public Component {
    TR_COMPONENT_TYPE(Body)
public:
    static void describe(TypeBuilder<Body>& t);
    ~Body() override;

    // Settings -------------------------------------------------------------------------------------
    BodyType type() const { return type_; }
    /// Dynamic bodies are simulated, kinematic ones move only by velocity or by code (and carry what
    /// stands on them), static ones move only when code moves their entity. Contacts restart.
    void setType(BodyType type);
    /// Total mass in kg (> 0). Set on a dynamic body, it rescales the densities of its solid
    /// colliders so that their proportions (centre of mass, shape of the inertia) stay.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Multiplies the world's gravity for this body (0: floats).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Linear damping in 1/s (0: none).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float perSecond);
    /// Angular damping in 1/s.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    /// True: the body never rotates (forces and contacts only move it).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    /// Continuous collision against other moving bodies too (for small fast things that tunnel).
    bool bullet() const { return bullet_; }
    void setBullet(bool on);
    /// False: the body never falls asleep.
    bool allowSleep() const { return allowSleep_; }
    void setAllowSleep(bool on);

    // Motion ---------------------------------------------------------------------------------------
    /// Linear velocity of the body origin in m/s (world axes).
    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 metresPerSecond);
    /// Angular velocity in degrees per second, positive counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Velocity in m/s of the body's material at a world point.
    glm::vec2 velocityAtPoint(glm::vec2 worldPoint) const;

    /// A force in newtons through the centre of mass, acting during the next step only.
    void addForce(glm::vec2 newtons, ForceSpace space = ForceSpace::World);
    /// A force in newtons along the body's own axes, for the next step only.
    void addRelativeForce(glm::vec2 newtons) { addForce(newtons, ForceSpace::Local); }
    /// A force in newtons (world axes) applied at a world point, for the next step only.
    void addForceAtPosition(glm::vec2 newtons, glm::vec2 worldPoint);
    /// A torque in newton-metres, positive counter-clockwise, for the next step only.
    void addTorque(float newtonMetres);
    /// An impulse in newton-seconds through the centre of mass: the velocity changes at once.
    void addImpulse(glm::vec2 newtonSeconds, ForceSpace space = ForceSpace::World);
    /// An impulse in newton-seconds (world axes) at a world point: velocity and spin change at once.
    void addImpulseAtPosition(glm::vec2 newtonSeconds, glm::vec2 worldPoint);
    /// An angular impulse in newton-metre-seconds, positive counter-clockwise.
    void addAngularImpulse(float impulse);

    /// What code pushed the body with for the coming step. Box2D keeps its sums of forces and
    /// torques to itself, and whatever mirrors the world (the benchmark's bare copy of it) must
    /// push its own bodies the same way. `set`: an impulse or a velocity changed the velocity
    /// at once, so the velocity the body has now is the code's.
    struct Push {
        glm::vec2 force{0.f}; ///< world axes, through the centre of mass
        float torque = 0.f;   ///< including the turn of forces applied off the centre
        bool set = false;
    };
    /// This step's push; nullptr when code has not pushed the body since the last step.
    const Push* push() const;

    // Pose -----------------------------------------------------------------------------------------
    /// Where the simulation has the body origin (m). After code moves the entity this changes at
    /// the next step.
    glm::vec2 position() const;
    /// The simulated angle in degrees, counter-clockwise; not wrapped (it counts whole turns).
    float angle() const;
    /// Moves the entity (a move by code): dynamic and static bodies jump there at the next step, a
    /// kinematic body travels there during the next step.
    void setPosition(glm::vec2 worldPosition);
    void setAngle(float degrees);
    /// World centre of mass (m).
    glm::vec2 worldCenterOfMass() const;
    /// Rotational inertia about the body origin (kg m^2).
    float inertia() const;

    // Sleep ----------------------------------------------------------------------------------------
    bool isSleeping() const;
    void wakeUp();
    void sleep();
    /// True once the body's pose went non-finite: it was taken out of the simulation at its last
    /// good pose and stays out.
    bool frozen() const { return frozen_; }

    /// The solid (non-trigger) contacts touching this body now: how deep something presses into
    /// it, and from where. Empty while the body is out of the simulation. Fills the caller's list
    /// (cleared first), so a trap that asks every step keeps one buffer instead of allocating.
    void solidContacts(std::vector<BodyContact>& out) const;

    // For the physics module -----------------------------------------------------------------------
    b2Body* box2d() const { return body_; }
    PhysicsWorld* world() const { return world_; }
    /// Depth of the entity in its tree; poses are written back parents first.
    int depth() const { return depth_; }
    /// Before the step: pushes a move by code into the body.
    void syncIn(float dt);
    /// A kinematic or static body under a moving body: it follows its parents every step, moved
    /// by code or not.
    bool followsParent() const { return underBody_ && type_ != BodyType::Dynamic; }
    /// The entity frame this body was last moved to, if it was read in this pass under `stamp`
    /// (the entity's move stamp): its colliders need not read it again.
    bool frameRead(std::uint64_t stamp, std::uint64_t pass, b2Transform& frame) const {
        if (framePass_ != pass || frameStamp_ != stamp) return false;
        frame = frame_;
        return true;
    }
    /// After the step: writes the body's pose back to the entity without counting as a move.
    void syncOut();
    /// Whether syncOut() has anything to do: a body asleep since its last write-back has not.
    bool needsSyncOut() const {
        return body_ && !frozen_ &&
               (carrying_ || (type_ != BodyType::Static && body_->IsAwake() && body_->IsEnabled()) ||
                prevPos_.x != curPos_.x || prevPos_.y != curPos_.y || prevAngle_ != curAngle_);
    }
    /// The colliders changed: rescales densities to keep the mass.
    void massChanged();
    /// The world is going away first (an entity kept across scenes).
    void worldGone();
    /// The drawing pose between the last two steps (alpha 0: the previous, 1: the latest).
    void interpolated(float alpha, b2Vec2& position, float& radians) const;

protected:
    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onDestroying() override;

private:
    Push& pushing();
    void build();
    void adoptColliders(Entity* e);
    void freeze(const char* why);
    void readPoseBasis();
    /// The same, from the entity's world rotation, z angle and depth already read.
    void readPoseBasis(const glm::quat& rotation, float zAngle, float z);
    /// The same for a rotation unchanged since the last one read.
    void readPoseBasis(float z);
    void applyVelocity();
    bool simulated() const { return body_ && !frozen_; }

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    float linearDrag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool bullet_ = false;
    bool allowSleep_ = true;
    glm::vec2 velocity_{0.f};     ///< before the body exists; a kinematic body's own velocity
    float angularVelocity_ = 0.f; ///< degrees per second, as velocity_

    PhysicsWorld* world_ = nullptr;
    Push push_;
    std::uint64_t pushStep_ = ~std::uint64_t(0); ///< the world's step count push_ was made at
    b2Body* body_ = nullptr;
    std::uint64_t stamp_ = 0;         ///< chain move stamp last pushed
    b2Transform frame_;               ///< the entity frame last pushed
    std::uint64_t frameStamp_ = 0;    ///< the stamp it was read under
    std::uint64_t framePass_ = ~0ull; ///< and the world's sync pass
    int depth_ = 0;
    bool underBody_ = false;          ///< an ancestor has a Body: a non-dynamic body follows it
    std::uint64_t basisTree_ = ~0ull; ///< the tree and bodies versions depth_ and underBody_ are of
    std::uint64_t basisBodies_ = ~0ull;
    float z_ = 0.f;                      ///< world z kept through write-backs
    glm::quat tilt_{1.f, 0.f, 0.f, 0.f}; ///< rotation about x and y kept through write-backs
    bool tilted_ = false;                ///< tilt_ is more than no rotation
    b2Vec2 prevPos_{0.f, 0.f}, curPos_{0.f, 0.f};
    float prevAngle_ = 0.f, curAngle_ = 0.f;
    // The rotation syncIn() last read, and what it made of it.
    bool sameRotation_ = false; ///< lastRotation_ and what follows are from the last syncIn()
    glm::quat lastRotation_{1.f, 0.f, 0.f, 0.f};
    float lastZAngle_ = 0.f;
    b2Rot lastRot_{0.f};
    float lastFrameAngle_ = 0.f;
    float lastNow_ = 0.f;     ///< the body's angle the nearest one below was found from
    float lastNearest_ = 0.f; ///< the frame angle nearest to it
    bool carrying_ = false;   ///< a kinematic body moved by code: its own velocity comes back after the step
    bool frozen_ = false;
};

} // namespace tr
