#pragma once
// What the player did this frame: keys, pointer and interface buttons. Filled in the frame's input
// stage from the window, the touch screen or a scripted input file.
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tr {

enum class Key { Left, Right, Up, Down, Space, Z, C, Escape, F3, F11, R, Enter, Count };

/// The spelling in input scripts and messages: "Left", "Escape", "F11".
std::string_view toString(Key key);
/// Matched without regard to case ("space" is Space); nullopt for an unknown name.
std::optional<Key> parseKey(std::string_view name);

/// What a pointer (mouse or finger) does.
enum class PointerPhase { Down, Move, Up };

/// What a script does to an interface button: a press, a release, or both at once.
enum class ButtonAction { Down, Up, Click };

class Input {
public:
    /// Called at the start of each frame: what was pressed or released last frame is forgotten.
    void beginFrame();

    void keyEvent(Key k, bool down);
    bool key(Key k) const { return held_[idx(k)]; }
    bool keyDown(Key k) const { return pressed_[idx(k)]; }
    bool keyUp(Key k) const { return released_[idx(k)]; }

    // Pointer in world coordinates (converted through the main camera by whoever feeds it).
    void pointerEvent(PointerPhase phase, glm::vec2 world, glm::vec2 screen);
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerPressed_; }
    bool pointerUp() const { return pointerReleased_; }
    glm::vec2 pointerWorld() const { return pointerWorld_; }
    glm::vec2 pointerScreen() const { return pointerScreen_; }
    bool pointerHasScreen() const { return pointerHasScreen_; }

    /// A finger touched the screen (the window's or a script's). The first touch of the run calls
    /// the first-touch hook before the touch is routed, so that buttons shown for touch can catch it.
    void noteTouch();
    bool touchSeen() const { return touchSeen_; }
    void setFirstTouchHook(std::function<void()> hook) { firstTouch_ = std::move(hook); }

    // Interface buttons by entity name or path: held, pressed and released this frame.
    void buttonEvent(const std::string& name, bool down);
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

private:
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t N = static_cast<std::size_t>(Key::Count);
    std::array<bool, N> held_{}, pressed_{}, released_{};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false, pointerHasScreen_ = false;
    glm::vec2 pointerWorld_{0.f}, pointerScreen_{0.f};
    struct ButtonState {
        bool held = false, pressed = false, released = false;
    };
    std::unordered_map<std::string, ButtonState> buttons_;
    bool touchSeen_ = false;
    std::function<void()> firstTouch_;
};

} // namespace tr
