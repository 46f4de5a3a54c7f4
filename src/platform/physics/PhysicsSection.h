#pragma once
// The "physics" section a scene file may carry beside its entities.
namespace tr {

class Registry;

void registerPhysicsSection(Registry& r);

} // namespace tr
