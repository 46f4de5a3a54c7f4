#pragma once
// The window's events in the frame's input stage: keys into Input, mouse and fingers through the
// pointer router, closing the window quits, losing focus or being minimised pauses the game.
#include <glm/vec2.hpp>

#include "platform/core/Engine.h"
#include "platform/window/Gamepads.h"

namespace tr {

class Canvas;
class PointerRouter;

class WindowEvents : public FrameSystem {
public:
    WindowEvents(Canvas& canvas, PointerRouter& pointer) : canvas_(canvas), pointer_(pointer) {}
    void input(Engine& engine) override;

private:
    /// Window coordinates (what SDL reports) to drawable pixels (what the canvas draws in).
    glm::vec2 toPixels(glm::vec2 window) const;

    Canvas& canvas_;
    PointerRouter& pointer_;
    bool mouseDown_ = false;
    Gamepads gamepads_;
};

} // namespace tr
