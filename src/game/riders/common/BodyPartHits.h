#pragma once
// What every rider's body part shares about being hit: which tags count as a hit, which entity of a
// touching hazard bears the tag, and moving a severed piece under the rider's container.
#include <string>

namespace tr {

class Collider;
class Entity;

/// The tags a body part answers: cutting hazards, arrows, grabbing enemies and explosions.
bool isHitTag(const std::string& tag);

/// The hazard that touched a part: the collider's own entity when it bears a hit tag, else the
/// entity of the body the collider belongs to when that one does; nothing otherwise.
Entity* hazardThatHit(Collider& other);

/// Moves a severed piece under the rider's container of severed parts ("NAME moved to CONTAINER");
/// without a container it stays where it is, with a warning naming `who`.
void moveToContainer(Entity* piece, Entity* container, const char* who);

} // namespace tr
