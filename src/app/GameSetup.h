#pragma once
// Puts the engine's modules together for one run: physics, sound, drawing (window or headless) and
// the frame loop that drives them.
#include <memory>
#include <vector>

#include "app/Options.h"
#include "platform/core/Engine.h"

namespace tr {

class GameSetup {
public:
    GameSetup(Engine& engine, const Options& options);
    ~GameSetup();
    /// Systems that must run after scripted input (drawing).
    void installLateSystems();
    /// Runs frames until the run time is up or the game quits; returns the exit status.
    int run();

private:
    Engine& engine_;
    const Options& options_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
    bool headless_ = true;
};

} // namespace tr
