#include "platform/input/Input.h"

namespace tr {

namespace {
constexpr const char* kNames[] = {"Left", "Right", "Up", "Down", "Space", "Z", "C", "Escape", "F3", "F11"};
}

bool keyFromName(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i)
        if (name == kNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

const char* keyName(Key k) { return kNames[static_cast<std::size_t>(k)]; }

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    pointerPressed_ = pointerReleased_ = false;
    for (auto& [name, b] : buttons_) b.pressed = b.released = false;
}

void Input::keyEvent(Key k, bool down) {
    auto i = idx(k);
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

void Input::pointerEvent(int phase, glm::vec2 world, glm::vec2 screen) {
    pointerWorld_ = world;
    pointerScreen_ = screen;
    if (phase == 0) {
        pointerPressed_ = !pointerHeld_;
        pointerHeld_ = true;
    } else if (phase == 2) {
        pointerReleased_ = pointerHeld_;
        pointerHeld_ = false;
    }
}

void Input::buttonEvent(const std::string& name, bool down) {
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
