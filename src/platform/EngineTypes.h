#pragma once
// The engine's own component types (bodies, colliders, joints, sprites, the interface, sound) and
// scene sections, registered once at start beside the game's.
namespace tr {

class Registry;

/// Throws DuplicateRegistration when a name is given twice.
void registerEngineTypes(Registry& r);

} // namespace tr
