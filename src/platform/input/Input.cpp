/*
 * Turns key, pointer and button events into two kinds of state: held, which lasts until the
 * release, and pressed or released, which last one frame. beginFrame() has to run before a frame's
 * events are fed in, or it would wipe their edges. Key events also go to the active recorder, if
 * there is one.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

#include "platform/input/InputRecorder.h"

namespace tr {

namespace {
// Indexed by Key, so the order must match the enum exactly.
constexpr const char* kNames[] = {"Left", "Right",  "Up", "Down", "Space", "Z",
                                  "C",    "Escape", "F3", "F11",  "R",     "Enter"};
}

std::string_view toString(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < static_cast<std::size_t>(Key::Count) ? kNames[i] : "?";
}

std::optional<Key> parseKey(std::string_view name) {
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        const std::string_view known = kNames[i];
        // The lengths are compared first because std::equal reads as many characters from name as
        // known has.
        if (known.size() == name.size() && std::equal(known.begin(), known.end(), name.begin(), same))
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    pointerPressed_ = pointerReleased_ = false;
    for (auto& [name, b] : buttons_) b.pressed = b.released = false;
}

void Input::keyEvent(Key k, bool down) {
    // Reported before the held check, so a repeated down that changes no state is recorded too.
    if (InputRecorder* recorder = InputRecorder::active()) {
        InputEvent ev;
        ev.action = down ? InputAction::KeyDown : InputAction::KeyUp;
        ev.key = k;
        recorder->record(ev);
    }
    auto i = idx(k);
    // Only a change of state makes an edge, so key repeat does not press again. A down and an up
    // within one frame leave both edges set and held false, so a quick tap is still seen.
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

void Input::pointerEvent(PointerPhase phase, glm::vec2 world, glm::vec2 screen) {
    pointerWorld_ = world;
    pointerScreen_ = screen;
    if (phase == PointerPhase::Down) {
        pointerPressed_ = !pointerHeld_;
        pointerHeld_ = true;
    } else if (phase == PointerPhase::Up) {
        pointerReleased_ = pointerHeld_;
        pointerHeld_ = false;
    }
}

void Input::noteTouch() {
    if (touchSeen_) return;
    // Set before the hook runs, so a noteTouch() from inside the hook returns at once.
    touchSeen_ = true;
    if (firstTouch_) firstTouch_();
}

void Input::buttonEvent(const std::string& name, bool down) {
    // The first event for a name creates its entry; the queries below use find() and add none.
    auto& b = buttons_[name];
    if (down && !b.held) b.pressed = true;
    if (!down && b.held) b.released = true;
    b.held = down;
}

bool Input::button(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.held;
}
bool Input::buttonDown(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.pressed;
}
bool Input::buttonUp(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.released;
}

} // namespace tr
