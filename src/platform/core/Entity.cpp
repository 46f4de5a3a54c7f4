/*
 * Keeps a scene object's place in a tree of owned children, with its pose, activity and
 * components. The local position, rotation and scale are the truth; world values are worked out
 * through the parents and kept with a reading of a clock shared by every entity, so a change up
 * the chain makes them stale. Moves by code end in touchMoved(), which also tells the engine,
 * while setWorldPoseQuiet() only marks the pose changed. Activity flows down through
 * refreshActive(), which runs before the lifecycle creates behaviours. destroy() only files a
 * request with the engine; markDestroyed() switches a subtree off without freeing it.
 */
#include "platform/core/Entity.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tr {

namespace {
// Exact comparison on purpose: it only decides whether a multiplication can be skipped, so a
// rotation that is merely close to the identity still gets applied.
bool isIdentity(const glm::quat& q) { return q.w == 1.f && q.x == 0.f && q.y == 0.f && q.z == 0.f; }
} // namespace

float normalizeAngle(float d) {
    // fmod is exact and leaves anything below a turn as it is, sign of zero and all: most angles
    // come from atan2 and need no call.
    float a = std::abs(d) < 360.f ? d : std::fmod(d, 360.f);
    // For example -90 becomes 270.
    if (a < 0) a += 360.f;
    // A tiny negative angle such as -1e-9 rounds to exactly 360 in the addition above, which would
    // fall outside [0, 360).
    if (a >= 360.f) a = 0.f;
    return a;
}

glm::quat zRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

float zAngleOf(glm::quat q) {
    // Angle of the rotated x axis in the xy plane: right for pure z rotations, sensible otherwise.
    glm::vec3 x = q * glm::vec3(1, 0, 0);
    // The x axis points straight along z here, so it has no direction in the xy plane and atan2
    // would return the angle of rounding noise.
    if (std::abs(x.x) < 1e-12f && std::abs(x.y) < 1e-12f) return 0.f;
    return normalizeAngle(glm::degrees(std::atan2(x.y, x.x)));
}

Entity::Entity(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) {
    // Without a scene or engine the serial stays 0.
    if (scene_ && scene_->engine()) serial_ = scene_->engine()->nextSerial();
}

Entity::~Entity() {
    // Children first, so that their components still see a parent while going.
    children_.clear();
    // Cleared by hand because members are destroyed in reverse order of declaration, which would
    // take components_ before children_.
    components_.clear();
}

Engine* Entity::engine() const { return scene_ ? scene_->engine() : nullptr; }

void Entity::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    for (auto& c : components_)
        if (c->alive()) c->onTagChanged();
}

void Entity::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_)
        if (c->alive()) c->onLayerChanged();
}

std::string Entity::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void Entity::setActive(bool on, bool trace) {
    if (!alive()) return;
    if (trace && activeSelf_ != on && Log::get().tracing())
        Log::get().trace("active " + path() + (on ? " true" : " false"));
    activeSelf_ = on;
    // An entity at the top has no parent to ask, so belonging to a scene counts as an active
    // parent.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
    refreshActive(parentActive, true);
    // Runs after the refresh because the lifecycle expects an active tree. Behaviours added while
    // the entity was inactive get created here.
    if (activeInHierarchy_ && engine()) engine()->lifecycle().create(this);
}

// Recomputes the active flag from the parent's and passes the result down, so one inactive entity
// switches off everything below it whatever the children's own flags say. Components hear of it
// only when the combined state really flips, a parent's before its children's.
void Entity::refreshActive(bool parentActive, bool notify) {
    bool now = alive() && activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) everActive_ = true;
        if (notify) {
            // Indexed, with the size read again each round: a hook may add a component, and the
            // vector's reallocation would break iterators.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (!c->alive()) continue;
                // Behaviours are told through the lifecycle, whether enabled or not; other
                // components are called directly and only when enabled.
                if (auto* b = dynamic_cast<Behaviour*>(c)) {
                    if (Engine* en = engine()) en->lifecycle().activeChanged(*b, now);
                } else if (c->enabled_) {
                    c->onLiveChanged(now);
                }
            }
        }
    }
    // Goes on even when this entity's own state did not change, so that a child out of step with
    // its parent is still put right.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActive(activeInHierarchy_, notify);
}

// Walks one path part at a time: "../B" climbs to the parent, then looks for its child B. An empty
// path gives this entity, and climbing above the top gives null. There is no backtracking: with
// two live children named A, "A/B" searches only the first.
Entity* Entity::find(std::string_view path) const {
    const Entity* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B" means the same as "A/B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            continue;
        }
        const Entity* next = nullptr;
        for (auto& c : cur->children_)
            if (c->alive() && c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<Entity*>(cur);
}

// Searches a child's whole subtree before its next sibling. A destroyed child hides everything
// below it, and this entity itself is not a candidate.
Entity* Entity::findDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (!c->alive()) continue;
        if (c->name_ == name) return c.get();
        if (auto* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

// Does not count the entity as its own descendant, which is why setParent() tests for itself
// separately.
bool Entity::isDescendantOf(const Entity* other) const {
    for (const Entity* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

// The position counts destroyed siblings that are still in the list. An entity without a parent
// must have a scene, whose list of roots is read instead.
std::size_t Entity::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

Entity* Entity::root() {
    Entity* e = this;
    while (e->parent_) e = e->parent_;
    return e;
}

void Entity::setParent(Entity* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A tree cannot hang from itself: asking for it is a mistake in the calling code.
    if (!TR_VERIFY(parent != this && !(parent && parent->isDescendantOf(this)))) return;
    if (parent && parent->scene_ != scene_) {
        Log::get().warn("cannot move " + path() + " under an entity of another scene");
        return;
    }
    // The world pose must be read before the parent changes, since all three values are computed
    // through parent_.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    // Holds ownership between the two lists; erasing the old slot without moving the pointer out
    // first would delete this entity.
    std::unique_ptr<Entity> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        self = std::move(*it);
        list.erase(it);
    } else {
        self = scene_->detach(this);
    }
    parent_ = parent;
    // Makes the kept world values stale at once, so nothing below reads one computed under the old
    // parent.
    touchPose();
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        scene_->attachRoot(std::move(self));
    if (keepWorldPose) {
        if (parent) {
            glm::vec3 ps = parent->lossyScale();
            // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5. A zero
            // parent scale cannot be undone, so that axis is divided by 1.
            localScale_ = {ws.x / (ps.x != 0 ? ps.x : 1), ws.y / (ps.y != 0 ? ps.y : 1),
                           ws.z / (ps.z != 0 ? ps.z : 1)};
        } else {
            localScale_ = ws;
        }
        setRotation(wr);
        setPosition(wp);
    }
    if (Engine* e = engine()) e->noteReparented();
    // Needed even when the local pose is kept as it was: under another parent the same local
    // values give another world pose.
    touchMoved();
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    refreshActive(parentActive, true);
    if (activeInHierarchy_ && engine()) engine()->lifecycle().create(this);
}

void Entity::touchMoved() {
    touchPose();
    if (Engine* e = engine()) {
        // Stamps come from one counter in the engine, so they can be compared between entities and
        // the highest along a chain is the latest move.
        moveStamp_ = e->nextMoveStamp();
        e->noteMoved(this);
    } else {
        ++moveStamp_;
    }
}

void Entity::setLocalPosition(glm::vec3 p) {
    localPos_ = p;
    touchMoved();
}
void Entity::setLocalRotation(glm::quat q) {
    localRot_ = glm::normalize(q);
    touchMoved();
}
void Entity::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    touchMoved();
}
float Entity::localAngle() const { return zAngleOf(localRot_); }
void Entity::setLocalAngle(float degrees) { setLocalRotation(zRotation(degrees)); }

// The clock is shared and only rises, so any change along the chain lifts this maximum above
// earlier readings. A value kept at 12 is stale once a parent is stamped 15, while a stamp on an
// unrelated entity leaves it valid. Reparenting works too, because the moved entity itself gets a
// new stamp, however old the new parent's are.
std::uint64_t Entity::chainPoseStamp() const {
    std::uint64_t s = poseStamp_;
    for (const Entity* p = parent_; p; p = p->parent_) s = std::max(s, p->poseStamp_);
    return s;
}

glm::mat4 Entity::worldMatrix() const {
    if (fresh(matrixAt_)) return matrix_;
    // Translate * rotate * scale written out: the same numbers without two full 4x4 products,
    // and moved colliders ask for this every step.
    glm::mat4 m = glm::toMat4(localRot_);
    m[0] = glm::vec4(glm::vec3(m[0]) * localScale_.x, 0.f);
    m[1] = glm::vec4(glm::vec3(m[1]) * localScale_.y, 0.f);
    m[2] = glm::vec4(glm::vec3(m[2]) * localScale_.z, 0.f);
    m[3] = glm::vec4(localPos_, 1.f);
    // The recursion also fills the kept matrix of each ancestor, so siblings asking next reuse the
    // parent's.
    matrix_ = parent_ ? parent_->worldMatrix() * m : m;
    matrixAt_ = poseClock_;
    return matrix_;
}

void Entity::worldMatrixXY(glm::mat2& linear, glm::vec2& origin) const {
    if (fresh(matrixAt_)) {
        linear = glm::mat2(glm::vec2(matrix_[0]), glm::vec2(matrix_[1]));
        origin = glm::vec2(matrix_[3]);
        return;
    }
    // A collider moved with its body asks for this every step and is written back right after,
    // so a full matrix would be thrown away: the same sums as worldMatrix(), two rows of three
    // columns only.
    const glm::mat3 r = glm::mat3_cast(localRot_);
    const glm::vec4 x(r[0] * localScale_.x, 0.f), y(r[1] * localScale_.y, 0.f), t(localPos_, 1.f);
    if (!parent_) {
        linear = glm::mat2(glm::vec2(x), glm::vec2(y));
        origin = glm::vec2(t);
        return;
    }
    // The parent's full matrix is worth keeping, as its other children share it; this entity's own
    // result is not stored.
    const glm::mat4 a = parent_->worldMatrix();
    const auto column = [&](const glm::vec4& b) {
        // The z parts still count, since a tilted parent turns them into x and y. The last factor
        // is 0 for the axes and 1 for the origin, so only the origin takes the parent's
        // translation.
        return glm::vec2(a[0]) * b[0] + glm::vec2(a[1]) * b[1] + glm::vec2(a[2]) * b[2] +
               glm::vec2(a[3]) * b[3];
    };
    linear = glm::mat2(column(x), column(y));
    origin = column(t);
}

glm::vec3 Entity::position() const {
    if (!parent_) return localPos_;
    if (fresh(positionAt_)) return position_;
    position_ = parent_->transformPoint(localPos_);
    positionAt_ = poseClock_;
    return position_;
}

void Entity::setPosition(glm::vec3 world) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touchMoved();
}

glm::quat Entity::rotation() const {
    if (!parent_) return localRot_;
    if (fresh(rotationAt_)) return rotation_;
    rotation_ = parent_->rotation() * localRot_;
    rotationAt_ = poseClock_;
    return rotation_;
}

glm::quat Entity::inverseRotation() const {
    if (fresh(inverseAt_)) return inverse_;
    inverse_ = glm::inverse(rotation());
    inverseAt_ = poseClock_;
    return inverse_;
}

void Entity::setRotation(glm::quat world) {
    // Solves parent * local = world for local: under a parent turned 30 degrees about z, a world
    // angle of 90 is stored as 60.
    localRot_ = glm::normalize(parent_ ? parent_->inverseRotation() * world : world);
    touchMoved();
}

float Entity::angle() const {
    if (fresh(angleAt_)) return angle_;
    angle_ = zAngleOf(rotation());
    angleAt_ = poseClock_;
    return angle_;
}
void Entity::setAngle(float degrees) {
    // Keep any tilt about x and y (a mirrored sprite, say) and set only the z angle.
    glm::quat cur = rotation();
    float now = zAngleOf(cur);
    // The turn is applied on the left, hence about the world z axis. Going from 350 to 10 turns by
    // -340, which ends in the same pose as +20.
    setRotation(zRotation(degrees - now) * cur);
}

// Multiplies the scales axis by axis and ignores rotation. Uneven scales above a turned child skew
// it, which three numbers cannot express.
glm::vec3 Entity::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Entity* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

// Scales, turns, then shifts, link by link up to the top. With scale 2, a 90 degree turn about z
// and an offset of (5,0,0), the point (1,0,0) becomes (5,2,0).
glm::vec3 Entity::transformPoint(glm::vec3 local) const {
    const glm::vec3 scaled = localScale_ * local;
    const glm::vec3 p = localPos_ + (isIdentity(localRot_) ? scaled : localRot_ * scaled);
    return parent_ ? parent_->transformPoint(p) : p;
}

glm::vec3 Entity::inverseTransformPoint(glm::vec3 world) const {
    // Undoes the links from the top down, each in reverse order: (5,2,0) less the offset (5,0,0)
    // is (0,2,0), turned back (2,0,0), and divided by scale 2 (1,0,0).
    glm::vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    // Most parents stand upright (a rider's root, a level's groups): no turn to undo.
    p -= localPos_;
    if (!isIdentity(localRot_)) {
        // The inverse depends on this entity's own rotation alone, so its own stamp is enough and
        // parents may move without a recomputation.
        if (localInverseAt_ != poseStamp_) {
            localInverse_ = glm::inverse(localRot_);
            localInverseAt_ = poseStamp_;
        }
        p = localInverse_ * p;
    }
    if (localScale_.x == 1.f && localScale_.y == 1.f && localScale_.z == 1.f) return p;
    // A zero scale has no inverse; dividing by 1 keeps infinities and NaN out of the pose.
    auto safe = [](float v) { return v != 0.f ? v : 1.f; };
    return {p.x / safe(localScale_.x), p.y / safe(localScale_.y), p.z / safe(localScale_.z)};
}

glm::vec3 Entity::transformDirection(glm::vec3 local) const { return rotation() * local; }

// An entity is carried along when an ancestor moves, which its own stamp would not show.
std::uint64_t Entity::chainMoveStamp() const {
    std::uint64_t s = moveStamp_;
    for (const Entity* p = parent_; p; p = p->parent_) s = std::max(s, p->moveStamp_);
    return s;
}

const Entity::Chain& Entity::readChain() const {
    if (!chain_) chain_ = std::make_unique<Chain>();
    Chain& c = *chain_;
    c.at = chainPoseStamp();
    // Stays -1 until the walk reaches the top, so the early return for a chain of more than kMax
    // links reads as too deep. The stamp is already set, so chain() does not retry until a pose
    // changes.
    c.count = -1;
    c.shiftsOnly = true;
    c.upright = true;
    int n = 0;
    for (const Entity* e = this; e; e = e->parent_) {
        if (n == Chain::kMax) return c;
        Chain::Link& l = c.links[n++];
        l.offset = e->localPos_;
        l.turns = !isIdentity(e->localRot_);
        if (l.turns) {
            // inverseTransformPoint() keeps the same inverse per pose change
            if (e->localInverseAt_ != e->poseStamp_) {
                e->localInverse_ = glm::inverse(e->localRot_);
                e->localInverseAt_ = e->poseStamp_;
            }
            l.inverse = e->localInverse_;
        }
        l.scales = !(e->localScale_.x == 1.f && e->localScale_.y == 1.f && e->localScale_.z == 1.f);
        auto safe = [](float v) { return v != 0.f ? v : 1.f; };
        if (l.scales) l.scale = {safe(e->localScale_.x), safe(e->localScale_.y), safe(e->localScale_.z)};
        c.shiftsOnly = c.shiftsOnly && !l.turns && !l.scales;
        c.upright = c.upright && !l.turns;
    }
    // Collected from the entity upwards, but the inverse has to be applied from the top down.
    std::reverse(c.links, c.links + n);
    c.count = n;
    c.inverseRotation = c.upright ? glm::quat(1.f, 0.f, 0.f, 0.f) : inverseRotation();
    return c;
}

void Entity::setWorldPoseQuiet(glm::vec3 position, glm::quat rotation) {
    if (parent_) {
        // The parent's chain is used, not this entity's: its stamp does not change when a child is
        // written, so writing several siblings reads it once.
        const Chain& c = parent_->chain();
        if (c.count >= 0) {
            // The same operations in the same order as inverseTransformPoint(), so the same floats.
            glm::vec3 p = position;
            if (c.shiftsOnly) {
                for (int i = 0; i < c.count; ++i) p -= c.links[i].offset;
            } else {
                for (int i = 0; i < c.count; ++i) {
                    const Chain::Link& l = c.links[i];
                    p -= l.offset;
                    if (l.turns) p = l.inverse * p;
                    if (l.scales) p = {p.x / l.scale.x, p.y / l.scale.y, p.z / l.scale.z};
                }
            }
            localPos_ = p;
        } else {
            localPos_ = parent_->inverseTransformPoint(position);
        }
        // Normalised all the same: a rotation a hair off unit length would carry the children
        // that hang from it a hair too far. Along a chain that never turns the inverse rotation
        // is the identity, which is skipped either way.
        if (c.count >= 0 && c.upright) {
            localRot_ = glm::normalize(rotation);
        } else {
            const glm::quat inv = c.count >= 0 ? c.inverseRotation : parent_->inverseRotation();
            localRot_ = glm::normalize(isIdentity(inv) ? rotation : inv * rotation);
        }
    } else {
        localPos_ = position;
        localRot_ = rotation;
    }
    // Not touchMoved(): world values must be recomputed, but the move stamp and the engine's list
    // of moved entities stay as they are.
    touchPose();
}

Component* Entity::addComponent(std::unique_ptr<Component> c, bool deferAttach) {
    Component* raw = c.get();
    raw->entity_ = this;
    components_.push_back(std::move(c));
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    if (behaviour) ++behavioursAdded_;
    // The lifecycle learns of the behaviour before its onAttached() runs.
    if (behaviour && engine()) engine()->lifecycle().attached(*behaviour);
    // With deferAttach set, neither onAttached() nor the creation step runs here. On an inactive
    // entity creation waits for a later setActive() or setParent() that makes it active.
    if (!deferAttach) {
        raw->onAttached();
        if (behaviour && activeInHierarchy_ && engine()) engine()->lifecycle().create(this);
    }
    return raw;
}

void Entity::removeComponent(Component* c) {
    if (!c) return;
    if (!TR_VERIFY(c->entity_ == this)) return;
    if (engine()) engine()->requestDestroy(c);
}

void Entity::destroy(float delay) {
    if (engine()) engine()->requestDestroy(this, delay);
}

void Entity::markDestroyed() {
    if (!alive()) return;
    // Children go first, while this entity and its components are still alive.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->markDestroyed();
    if (Engine* en = engine())
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && b->alive())
                en->lifecycle().destroying(*b);
    // Follows the lifecycle calls, so behaviours are told while their entity still counts as
    // alive. From here a second markDestroyed() returns at once.
    markDead();
    activeInHierarchy_ = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive()) continue;
        // Marked dead before its own hook runs: during onDestroying(), get() no longer finds this
        // component or those before it, but still finds later ones.
        c->markDead();
        c->onDestroying();
    }
}

void Entity::setSceneRecursive(Scene* s) {
    // The whole subtree has to agree, because engine() and the scene check in setParent() read
    // each entity's own pointer.
    scene_ = s;
    for (auto& c : children_) c->setSceneRecursive(s);
}

} // namespace tr
