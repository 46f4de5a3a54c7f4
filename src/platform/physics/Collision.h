#pragma once
// What a behaviour learns about a solid contact (Behaviour::onContactEnter/Stay/Exit).
#include <glm/vec2.hpp>

namespace tr {

class Entity;
class Collider;

/// One side's view of a contact between two solid colliders. Delivered after the step.
struct Collision {
    /// The other side: the entity of its Body, or of its collider when that has no Body.
    Entity* other = nullptr;
    /// This side's collider.
    Collider* collider = nullptr;
    /// The other side's collider. On exit it may already be switched off or destroyed
    /// (alive() false); its memory lasts until the end of the frame.
    Collider* otherCollider = nullptr;
    /// Velocity of the other side minus this side's, at the contact point (m/s). On enter: at the
    /// moment of impact (a box falling onto the ground sees the ground rush up: +y for the box).
    /// On stay: now. On exit: zero.
    glm::vec2 relativeVelocity{0.f};
    /// World contact point (m): the middle of the contact points.
    glm::vec2 point{0.f};
    /// Unit contact normal pointing from the other side towards this one (up for a box resting
    /// on the ground).
    glm::vec2 normal{0.f};
};

} // namespace tr
