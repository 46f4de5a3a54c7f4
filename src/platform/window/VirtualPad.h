#pragma once
// A game controller that input scripts plug in, press and pull out: SDL's virtual joystick, so
// that its events take the same road as a real controller's (SDL's game controller events into
// Gamepads, then the keys they stand for).
#include <SDL.h>

#include "platform/input/InputScript.h"

namespace tr {

class VirtualPad {
public:
    VirtualPad() = default;
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    /// Plays one pad-* event. False, with a warning, when SDL cannot (no controller support, or
    /// an event for a pad that is not plugged in).
    bool play(const InputEvent& event);
    bool plugged() const { return joystick_ != nullptr; }

private:
    void unplug();

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace tr
