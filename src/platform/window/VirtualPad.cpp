/*
 * Drives an SDL virtual joystick from script events. Plugging attaches a device and opens it;
 * button and stick events then write to the open handle, and so are refused while nothing is
 * plugged in.
 */
#include "platform/window/VirtualPad.h"

#include <string>

#include "platform/core/Log.h"

namespace tr {

namespace {
bool refuse(const std::string& why) {
    Log::get().warn("scripted input: " + why);
    return false;
}
} // namespace

VirtualPad::~VirtualPad() { unplug(); }

// Copes with a half-made pad, as each part is checked on its own: play calls it when the attach
// worked but the open failed.
void VirtualPad::unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    device_ = -1;
}

bool VirtualPad::play(const InputEvent& event) {
    switch (event.action) {
    case InputAction::PadPlug:
        if (plugged()) return refuse("pad-plug: the scripted controller is plugged in already");
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ < 0) return refuse(std::string("pad-plug: ") + SDL_GetError());
        joystick_ = SDL_JoystickOpen(device_);
        if (!joystick_) {
            // Copied before unplug, whose SDL calls could replace the error text.
            const std::string why = SDL_GetError();
            unplug();
            return refuse("pad-plug: " + why);
        }
        return true;
    case InputAction::PadUnplug:
        if (!plugged()) return refuse("pad-unplug: no scripted controller is plugged in");
        unplug();
        return true;
    case InputAction::PadDown:
    case InputAction::PadUp: {
        if (!plugged())
            return refuse(std::string(toString(event.action)) + ": no scripted controller is plugged in");
        // Scripts use SDL's own button names, such as "a" or "dpleft".
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(event.name.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID) return refuse("no controller button \"" + event.name + "\"");
        SDL_JoystickSetVirtualButton(joystick_, b, event.action == InputAction::PadDown ? 1 : 0);
        return true;
    }
    case InputAction::PadStick: {
        if (!plugged()) return refuse("pad-stick: no scripted controller is plugged in");
        // Clamped so that the product fits Sint16: 2 is cut to 1 and gives 32767, while -0.5 gives
        // -16383.
        const float v = event.x < -1.f ? -1.f : event.x > 1.f ? 1.f : event.x;
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, Sint16(v * 32767.f));
        return true;
    }
    // Actions that are not for the pad give false without a warning.
    default:
        return false;
    }
}

} // namespace tr
