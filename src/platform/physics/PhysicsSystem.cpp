#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/PhysicsWorld.h"

namespace tr {

namespace {
PhysicsSystem& shared() {
    static PhysicsSystem s;
    return s;
}
} // namespace

void PhysicsSystem::install(Engine& engine) {
    engine.removeSystem(&shared());
    engine.addSystem(&shared());
}

void PhysicsSystem::uninstall(Engine& engine) { engine.removeSystem(&shared()); }

void PhysicsSystem::physicsStep(Scene& scene, float dt) {
    // A scene with nothing physical has no world and costs nothing.
    if (PhysicsWorld* w = scene.extIfAny<PhysicsWorld>()) w->step(dt);
}

} // namespace tr
