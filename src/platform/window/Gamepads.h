#pragma once
// Game controllers through SDL's game controller support, read as the keyboard keys they stand
// for: the left stick or the pad drives (Left, Right), the pad's up is Up, the south button jumps
// (Space), the shoulders lean (Z back, C forward), Start pauses (Escape), the east button goes on
// to the next level (Enter) and Back restarts it (R). Controllers may be
// plugged in and out at any time; one pulled out lets go of whatever it held.
#include <SDL.h>

#include <array>
#include <map>

#include "platform/input/Input.h"

namespace tr {

class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Takes the controller events among SDL's; true when `ev` was one of them.
    bool handle(const SDL_Event& ev, Input& input);
    /// How many controllers are open.
    int count() const { return int(pads_.size()); }

    /// How far the stick must lean to press, and come back to let go.
    static constexpr float kPress = 0.5f;
    static constexpr float kRelease = 0.3f;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    };
    void set(Pad& pad, Key k, bool down, Input& input);
    void open(int deviceIndex);
    void close(SDL_JoystickID id, Input& input);

    bool ok_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace tr
