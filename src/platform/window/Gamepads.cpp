/*
 * Lets game controllers act as a keyboard by turning their buttons and left stick into key events
 * on Input. handle() takes SDL events, opens and closes pads as they come and go, and keeps them
 * in pads_ by instance id. Key changes from buttons and the stick go through set(), which
 * remembers per pad what is held, so repeats are dropped and an unplugged pad can let go of its
 * keys.
 */
#include "platform/window/Gamepads.h"

#include <optional>

#include "platform/core/Log.h"

namespace tr {

namespace {
std::optional<Key> keyOfButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Space;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key::Z;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key::C;
    case SDL_CONTROLLER_BUTTON_START:
        return Key::Escape;
    // Without these a player on the couch would need the keyboard after every level.
    case SDL_CONTROLLER_BUTTON_B:
        return Key::Enter;
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::R;
    default:
        return std::nullopt;
    }
}
} // namespace

Gamepads::Gamepads() {
    // Remembered so that the destructor shuts the subsystem down only if it was started here.
    ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok_) Log::get().warn(std::string("gamepads: ") + SDL_GetError());
    // Controllers already plugged in arrive as "added" events with the first poll.
}

Gamepads::~Gamepads() {
    // Pads must be closed while the subsystem is still running, so this comes before the quit.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::set(Pad& pad, Key k, bool down, Input& input) {
    bool& held = pad.held[static_cast<std::size_t>(k)];
    // Stick motion arrives many times while a direction is held; only a real change becomes a key
    // event.
    if (held == down) return;
    held = down;
    input.keyEvent(k, down);
}

void Gamepads::open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::get().warn(std::string("gamepads: cannot open a controller: ") + SDL_GetError());
        return;
    }
    // The device index is only good for opening. Later events name the pad by instance id, so that
    // is the map's key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) {
        SDL_GameControllerClose(c); // already open: SDL reports present pads once more at start
        return;
    }
    pads_[id].controller = c;
    const char* name = SDL_GameControllerName(c);
    Log::get().info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void Gamepads::close(SDL_JoystickID id, Input& input) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // No button-up will come from a pad that is gone, so its held keys are released here;
    // otherwise they would stay down in Input.
    for (std::size_t k = 0; k < it->second.held.size(); ++k)
        if (it->second.held[k]) input.keyEvent(static_cast<Key>(k), false);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    Log::get().info("gamepad disconnected");
}

bool Gamepads::handle(const SDL_Event& ev, Input& input) {
    switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For this event, which is a device index; for the removal below it is an instance id.
        open(ev.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(ev.cdevice.which, input);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(ev.cbutton.which);
        // An event from a pad that is not open is still reported as handled, as is a button with
        // no key.
        if (it == pads_.end()) return true;
        if (auto k = keyOfButton(ev.cbutton.button))
            set(it->second, *k, ev.type == SDL_CONTROLLERBUTTONDOWN, input);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(ev.caxis.which);
        if (it == pads_.end() || ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
        // SDL's axis runs from -32768 to 32767, so full left lands just past -1, which the
        // comparisons below accept.
        const float x = float(ev.caxis.value) / 32767.f;
        Pad& pad = it->second;
        // Pressed past kPress, let go inside kRelease: a stick resting near the edge does not flicker.
        if (x <= -kPress)
            set(pad, Key::Left, true, input);
        else if (x > -kRelease)
            set(pad, Key::Left, false, input);
        // Checked apart from the left side, so a flick straight from left to right releases Left
        // and presses Right in the same event.
        if (x >= kPress)
            set(pad, Key::Right, true, input);
        else if (x < kRelease)
            set(pad, Key::Right, false, input);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tr
