#pragma once
// The physics of one scene: a Box2D world, the layer collision matrix, queries, and the step that
// moves bodies moved by code, steps Box2D, writes poses back and delivers events.
#include <array>
#include <box2d/b2_world.h>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/KinematicTriggers.h"

namespace tr {

class Body;
class Collider;
class Joint;

/// A layer mask with every layer in it.
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld : public SceneExtension {
public:
    /// What a new world starts from. The game may change these once at start-up (say, blood drops'
    /// layer never meeting itself); a scene's "physics" section then changes its own world.
    struct Settings {
        glm::vec2 gravity{0.f, -9.81f};
        /// Bit b of collides[a]: layers a and b meet.
        std::array<std::uint32_t, 32> collides;
        int velocityIterations = 8;
        int positionIterations = 3;
        Settings() { collides.fill(kAllLayers); }
        void setLayerCollision(int a, int b, bool collide);
    };
    static Settings& defaults();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gravity in m/s^2.
    glm::vec2 gravity() const;
    void setGravity(glm::vec2 metresPerSecondSquared);
    /// Whether colliders on layers a and b (0..31) meet: contacts and triggers alike. A change
    /// applies from the next step on.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// The layers that layer `layer` meets, as a mask (bit n: layer n).
    std::uint32_t collisionMask(int layer) const;

    /// Colliders overlapping a circle (world metres) whose entity layer is in `layerMask`; each once.
    std::vector<Collider*> overlapCircle(glm::vec2 center, float radius, std::uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true);
    /// Whether any collider but those of `ignore` overlaps the circle, with the same filters as
    /// overlapCircle(): for ground probes that ask every step. Stops at the first one found and
    /// allocates nothing.
    bool anyOverlapCircle(glm::vec2 center, float radius, std::uint32_t layerMask = kAllLayers,
                          bool includeTriggers = true, const Entity* ignore = nullptr);
    /// Colliders containing a world point (edges never do), with the same filters.
    std::vector<Collider*> pointQuery(glm::vec2 point, std::uint32_t layerMask = kAllLayers,
                                      bool includeTriggers = true);

    /// For drawing between steps: the pose of `e` blended from the last two steps (alpha 0..1)
    /// when it or an ancestor has a Body. Game logic reads the real poses; only drawing should
    /// use this. Returns false (and the real pose) when no body moves it. Angle in degrees.
    bool interpolatedPose(const Entity& e, float alpha, glm::vec3& position, float& angle) const;

    /// One fixed step of `dt` seconds (the physics system calls this after the behaviours' own).
    void step(float dt);
    /// Steps taken so far.
    std::uint64_t stepCount() const { return steps_; }
    /// Counts passes that bring code moves into the bodies, and poses reset without a move stamp:
    /// an entity frame read in the same pass under the same stamp is still the entity's frame.
    std::uint64_t syncPass() const { return syncPass_; }
    void posesResetQuietly() { ++syncPass_; }

    // For the physics components -------------------------------------------------------------------
    b2World& box2d() { return *world_; }
    bool closing() const { return closing_; }
    bool inPhysicsStage() const;
    /// Something changed outside the step (a collider switched off, a body removed): deliver the
    /// exits it caused now, unless a step's delivery will.
    void changed();
    void add(Body* b);
    void remove(Body* b);
    void add(Collider* c);
    void remove(Collider* c);
    void add(Joint* j);
    void remove(Joint* j);
    /// A joint was made or unmade, or its break force set: the lists of joints waiting to be made
    /// and of joints that can break are read again before the step looks at them.
    void jointsChanged() { jointsDirty_ = true; }
    /// A body's depth changed: write-back order must be sorted again.
    void depthChanged() { sortBodies_ = true; }
    /// Counts bodies coming and going: which body a collider belongs to may have changed.
    std::uint64_t bodiesVersion() const { return bodiesVersion_; }
    /// Something about the bodies changed that a step must look at in full (a new type, say).
    void bodiesChanged() {
        fullSync_ = true;
        kinematic_.fixturesChanged();
    }
    std::uint32_t newColliderId() { return ++colliderIds_; }
    /// A collider of this world meets only one tag (from now on, tag changes are looked at).
    void noteOnlyTagged();
    bool hasOnlyTagged() const { return onlyTagged_; }
    /// The static body joints without a connected body hold on to.
    b2Body* groundBody();
    ContactEvents& events() { return events_; }
    KinematicTriggers& kinematicTriggers() { return kinematic_; }
    /// 1 / the last step's length, for joint reaction forces.
    float invDt() const { return invDt_; }

private:
    class Filter;
    class TagFilter;
    class Goodbye;
    void onSceneClosing() override;
    void refilterLayers(int a, int b);
    /// Step 1 of step(): moves by code into bodies and colliders.
    void syncMoves(float dt);
    /// The bodies and colliders of `e` and of what hangs below it, depth first.
    struct Below {
        Ref<Entity> entity;
        std::vector<Body*> bodies;
        std::vector<Collider*> colliders;
    };
    void collectBelow(const Entity& e, Below& out) const;
    void forgetPart(const Entity* e, const void* part);

    Scene& scene_;
    Settings settings_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Goodbye> goodbye_;
    ContactEvents events_;
    KinematicTriggers kinematic_;
    std::vector<Body*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    // A rider has dozens of joints, few of them breakable and fewer waiting: the step goes
    // through these, in the order of joints_, rather than through all of them twice.
    std::vector<Joint*> waitingJoints_, breakableJoints_;
    bool jointsDirty_ = true;
    void readJoints();
    b2Body* ground_ = nullptr;
    bool sortBodies_ = false;
    bool fullSync_ = true;
    std::uint64_t bodiesVersion_ = 0;    ///< the next step checks every body and collider
    std::vector<Body*> followers_;       ///< bodies that follow a moving parent every step
    std::vector<Body*> kinematicBodies_; ///< the ones that may enter triggers Box2D would not see
    std::vector<Body*> liveBodies_;      ///< enabled in Box2D, in write-back order
    bool liveDirty_ = true;
    std::vector<Ref<Entity>> moved_; ///< scratch: entities moved by code since the last step
    std::vector<Collider*> movedColliders_;
    std::unordered_map<const Entity*, Below> below_; ///< of entities moved by code
    std::uint64_t treeVersion_ = 0;
    struct Parts {
        std::vector<Body*> bodies;
        std::vector<Collider*> colliders;
    };
    std::unordered_map<const Entity*, Parts> partsOf_; ///< this world's bodies and colliders by entity
    bool closing_ = false;
    bool onlyTagged_ = false;
    float invDt_ = 50.f;
    std::uint64_t steps_ = 0;
    std::uint64_t syncPass_ = 0;
    static inline std::uint32_t colliderIds_ = 0;
};

} // namespace tr
