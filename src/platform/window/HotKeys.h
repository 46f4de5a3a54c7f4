#pragma once
// Keys the engine answers itself, whoever pressed them (the player or an input script): Escape
// asks the game's menu to pause or resume, F3 shows the physics overlay, F11 toggles full screen.
#include "platform/core/Engine.h"

namespace tr {

class Canvas;
class RenderSystem;

class HotKeys : public FrameSystem {
public:
    /// Either may be null (headless: no window to make full screen, nothing drawn).
    HotKeys(RenderSystem* render, Canvas* window) : render_(render), window_(window) {}
    void input(Engine& engine) override;

private:
    RenderSystem* render_;
    Canvas* window_;
};

} // namespace tr
