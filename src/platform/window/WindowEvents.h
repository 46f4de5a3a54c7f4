#pragma once
// The window's events in the frame's input stage: keys into Input, mouse and fingers through the
// pointer router, closing the window quits, losing focus or being minimised pauses the game.
#include <glm/vec2.hpp>
#include <map>

#include "platform/core/Engine.h"
#include "platform/window/Gamepads.h"
#include "platform/window/VirtualPad.h"

namespace tr {

class Canvas;
class PointerRouter;

class WindowEvents : public FrameSystem {
public:
    WindowEvents(Canvas& canvas, PointerRouter& pointer);
    ~WindowEvents() override;
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;
    void input(Engine& engine) override;

private:
    /// Window coordinates (what SDL reports) to drawable pixels (what the canvas draws in).
    glm::vec2 toPixels(glm::vec2 window) const;

    /// A finger's number in a recording: the smallest not held by another finger, as scripts
    /// number them (the touch screen's own ids are arbitrary 64-bit values).
    long long recordedFinger(long long sdlId, bool lifted);

    Canvas& canvas_;
    PointerRouter& pointer_;
    bool mouseDown_ = false;
    std::map<long long, long long> fingers_;
    Gamepads gamepads_;
    // After the controllers, so that it is pulled out while their subsystem still runs.
    VirtualPad scriptedPad_;
};

} // namespace tr
