#pragma once
// The physics stage of the frame: after every behaviour's physics step, the active scene's world
// steps (moves by code in, Box2D, poses out, joint breaks, events).
#include "platform/core/Engine.h"

namespace tr {

class PhysicsSystem : public FrameSystem {
public:
    /// Adds physics to an engine's frame; calling it again does nothing more. The system holds no
    /// state (each scene has its own world), so one shared instance serves every engine.
    static void install(Engine& engine);
    /// Takes physics out of an engine's frame again.
    static void uninstall(Engine& engine);

    void physicsStep(Scene& scene, float dt) override;
};

} // namespace tr
