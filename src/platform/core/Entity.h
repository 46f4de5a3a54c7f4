#pragma once
// A scene object: name, tag, layer, active flag, a place in the tree, a pose, and components.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tr {

class Scene;
class Engine;

class Entity : public Object {
public:
    ~Entity() override;

    // Identity ---------------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    int layer() const { return layer_; }
    void setLayer(int layer);
    std::uint64_t serial() const { return serial_; }
    /// "Root/Child/Grandchild" from the top of the scene.
    std::string path() const;
    Scene* scene() const { return scene_; }
    Engine* engine() const;

    // Active state -------------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    /// Active in the scene: it and all its parents are active (and it is not destroyed).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// `trace` off for the loader: only changes made by game code are traced.
    void setActive(bool on, bool trace = true);

    // Tree -----------------------------------------------------------------------------------------
    Entity* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Entity* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Entity>>& children() const { return children_; }
    /// Direct child by name, or a relative path "A/B/C".
    Entity* find(std::string_view path) const;
    /// First descendant (depth first) with this name.
    Entity* findDescendant(std::string_view name) const;
    /// Moves this entity under `parent` (nullptr: to the top of its scene) keeping its world pose
    /// unless `keepWorldPose` is false.
    void setParent(Entity* parent, bool keepWorldPose = true);
    bool isDescendantOf(const Entity* other) const;
    std::size_t siblingIndex() const;
    Entity* root();

    // Pose -----------------------------------------------------------------------------------------
    glm::vec3 localPosition() const { return localPos_; }
    void setLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRot_; }
    void setLocalRotation(glm::quat q);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);
    /// Local z angle in degrees, 0..360.
    float localAngle() const;
    void setLocalAngle(float degrees);

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    /// The inverse of rotation().
    glm::quat inverseRotation() const;
    /// World z angle in degrees, 0..360, positive counter-clockwise.
    float angle() const;
    void setAngle(float degrees);
    glm::vec3 lossyScale() const;
    glm::mat4 worldMatrix() const;
    /// The x and y rows of worldMatrix()'s x, y and translation columns, bit for bit, without
    /// the rest of the product when the kept matrix is stale.
    void worldMatrixXY(glm::mat2& linear, glm::vec2& origin) const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const;
    /// Unit vectors of the entity's own axes in world space.
    glm::vec3 right() const { return transformDirection({1, 0, 0}); }
    glm::vec3 up() const { return transformDirection({0, 1, 0}); }

    /// Bumped whenever code moves this entity; physics compares it to know what to push into bodies.
    std::uint64_t moveStamp() const { return moveStamp_; }
    /// Highest move stamp of this entity and its ancestors.
    std::uint64_t chainMoveStamp() const;
    /// Pose write that does not count as a move by code (physics writing back its result).
    void setWorldPoseQuiet(glm::vec3 position, glm::quat rotation);
    /// Highest pose stamp of this entity and its ancestors: bumped by every change of a local
    /// pose or a parent, quiet ones included. World poses computed since are still true.
    std::uint64_t chainPoseStamp() const;

    // Components -----------------------------------------------------------------------------------
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        addComponent(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c, bool deferAttach = false);
    /// Counts behaviours added to any entity: what is known of the behaviours of entities (who
    /// hears physics events, say) holds while it does not change.
    static std::uint64_t behavioursAdded() { return behavioursAdded_; }
    /// Destroys one component (deferred like entities).
    void removeComponent(Component* c);
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive()) out.push_back(p);
        return out;
    }
    /// First T on this entity or any descendant; inactive ones only when asked.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* p = get<T>()) return p;
        for (auto& ch : children_)
            if (auto* p = ch->getInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* p : getAll<T>()) out.push_back(p);
        for (auto& ch : children_) ch->getAllInChildren<T>(out, includeInactive);
    }
    /// First T on this entity or any ancestor.
    template <class T>
    T* getInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (auto* p = e->get<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Deferred: at the end of the frame, or after `delay` seconds of game time.
    void destroy(float delay = 0.f);
    bool destroyed() const { return !alive(); }

private:
    friend class Scene;
    friend class Engine;
    Entity(Scene* scene, std::string name);
    void refreshActive(bool parentActive, bool notify);
    void markDestroyed();
    void setSceneRecursive(Scene* s);
    void touchMoved();
    /// Any change of the local pose or the parent: world poses read before no longer hold.
    void touchPose() { poseStamp_ = ++poseClock_; }
    /// Whether a world value computed at pose clock `at` still holds.
    bool fresh(std::uint64_t at) const { return at != 0 && chainPoseStamp() <= at; }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool everActive_ = false;
    Scene* scene_ = nullptr;
    Entity* parent_ = nullptr;
    std::vector<std::unique_ptr<Entity>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPos_{0.f};
    glm::quat localRot_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    std::uint64_t moveStamp_ = 0;
    std::uint64_t movedEpoch_ = 0; ///< the engine's list of moved entities holds this one
    std::uint64_t serial_ = 0;
    static inline std::uint64_t behavioursAdded_ = 1;

    // World poses are read far more often than changed (physics reads a moved part and writes
    // back its children every step): each is kept with the pose clock it was computed at, and
    // computed exactly as before when anything along the chain changed since.
    static inline std::uint64_t poseClock_ = 0;
    std::uint64_t poseStamp_ = ++poseClock_;
    mutable std::uint64_t positionAt_ = 0, rotationAt_ = 0, inverseAt_ = 0, angleAt_ = 0, matrixAt_ = 0;
    mutable std::uint64_t localInverseAt_ = 0; ///< the poseStamp_ localInverse_ is of
    mutable glm::vec3 position_{0.f};
    mutable glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::quat inverse_{1.f, 0.f, 0.f, 0.f};
    mutable glm::quat localInverse_{1.f, 0.f, 0.f, 0.f};
    mutable float angle_ = 0.f;
    mutable glm::mat4 matrix_{1.f};

    /// What inverseTransformPoint() undoes along the chain from the top down to an entity,
    /// read once per change anywhere along it: physics writes every moving part of a rider back
    /// into the same parent each step, and walking the chain for each cost more than the sums.
    struct Chain {
        static constexpr int kMax = 6;
        struct Link {
            glm::vec3 offset{0.f};
            glm::quat inverse{1.f, 0.f, 0.f, 0.f}; ///< of the link's own turn, when it turns
            glm::vec3 scale{1.f};                  ///< divisors, when it scales
            bool turns = false;
            bool scales = false;
        };
        std::uint64_t at = 0;                          ///< chainPoseStamp() when read
        int count = -1;                                ///< links, top first; -1: deeper than kMax
        bool shiftsOnly = true;                        ///< no link turns or scales
        bool upright = true;                           ///< no link turns: the world rotation is the identity
        glm::quat inverseRotation{1.f, 0.f, 0.f, 0.f}; ///< the entity's, as inverseRotation() gives it
        Link links[kMax];
    };
    const Chain& chain() const {
        if (chain_ && chain_->at == chainPoseStamp()) return *chain_;
        return readChain();
    }
    const Chain& readChain() const;
    mutable std::unique_ptr<Chain> chain_;
};

/// Normalises an angle in degrees into [0, 360).
float normalizeAngle(float degrees);
/// Rotation about z by an angle in degrees.
glm::quat zRotation(float degrees);
/// The z angle (degrees, 0..360) of a rotation.
float zAngleOf(glm::quat q);

} // namespace tr
