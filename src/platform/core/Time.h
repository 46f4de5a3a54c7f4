#pragma once

namespace tr {

/// The game clock. `time` and `deltaTime` are scaled; inside a physics step `deltaTime` is the fixed step.
struct Time {
    double time = 0;         ///< scaled seconds since launch; survives scene changes
    double unscaledTime = 0; ///< real (or, headless, simulated) seconds since launch
    float deltaTime = 0;     ///< scaled duration of this frame, or the fixed step inside a physics step
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.f;
    float maxFrameTime = 1.f / 3.f; ///< at most this much scaled time goes into physics per frame
    long frameCount = 0;
    bool inPhysicsStep = false;
};

} // namespace tr
