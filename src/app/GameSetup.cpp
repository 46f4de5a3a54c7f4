#include "app/GameSetup.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace tr {

GameSetup::GameSetup(Engine& engine, const Options& options) : engine_(engine), options_(options) {
    headless_ = options.headless;
    if (!headless_) {
        std::fprintf(stderr, "trapride: no window support yet, running headless\n");
        headless_ = true;
    }
}

GameSetup::~GameSetup() {
    for (auto& s : systems_) engine_.removeSystem(s.get());
}

void GameSetup::installLateSystems() {}

int GameSetup::run() {
    const float dt = float(options_.frameDt);
    while (!engine_.quitRequested()) {
        engine_.frame(dt);
        if (options_.runFor && engine_.time().unscaledTime + 1e-9 >= *options_.runFor) break;
    }
    return engine_.fatalError().empty() ? 0 : 3;
}

} // namespace tr
