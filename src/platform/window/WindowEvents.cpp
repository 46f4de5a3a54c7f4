/*
 * Drains SDL's event queue in the input stage and passes each event on: keys to Input, mouse and
 * touch to the pointer router, loss of focus to PauseControl, the rest to the controllers.
 * Pointer, quit and pause events are first handed to the active recorder, if there is one. While
 * the object lives, pad events from scripts reach its virtual controller through a static hook.
 */
#include "platform/window/WindowEvents.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/window/PauseControl.h"

namespace tr {

namespace {

// Goes by SDL's keycode, which follows the keyboard layout, not the key's position. Keys without
// an entry give nullopt, and input drops them.
std::optional<Key> keyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_z:
        return Key::Z;
    case SDLK_c:
        return Key::C;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_F3:
        return Key::F3;
    case SDLK_F11:
        return Key::F11;
    case SDLK_r:
        return Key::R;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    default:
        return std::nullopt;
    }
}

// A pointer event for the recording, in the coordinates the script reader expects.
void recordPointer(InputAction action, glm::vec2 at, long long finger = 0) {
    InputRecorder* recorder = InputRecorder::active();
    if (!recorder) return;
    InputEvent ev;
    ev.action = action;
    ev.x = at.x;
    ev.y = at.y;
    ev.finger = finger;
    recorder->record(ev);
}

void recordPlain(InputAction action) {
    if (InputRecorder* recorder = InputRecorder::active()) {
        InputEvent ev;
        ev.action = action;
        recorder->record(ev);
    }
}

InputAction mouseAction(PointerPhase phase) {
    return phase == PointerPhase::Down ? InputAction::PointerDown
           : phase == PointerPhase::Up ? InputAction::PointerUp
                                       : InputAction::PointerMove;
}

InputAction fingerAction(PointerPhase phase) {
    return phase == PointerPhase::Down ? InputAction::FingerDown
           : phase == PointerPhase::Up ? InputAction::FingerUp
                                       : InputAction::FingerMove;
}

} // namespace

// The hook is static and holds this object's address, so only one instance may live at a time.
WindowEvents::WindowEvents(Canvas& canvas, PointerRouter& pointer) : canvas_(canvas), pointer_(pointer) {
    ScriptedInput::padRouter = [this](Engine&, const InputEvent& ev) { return scriptedPad_.play(ev); };
}

// Cleared before the members go, so that no script event can reach a destroyed scriptedPad_.
WindowEvents::~WindowEvents() { ScriptedInput::padRouter = nullptr; }

// With fingers 0 and 1 down, lifting 0 frees its number: the next new finger is 0 again, while 1
// keeps its own.
long long WindowEvents::recordedFinger(long long sdlId, bool lifted) {
    long long number = 0;
    if (auto it = fingers_.find(sdlId); it != fingers_.end()) {
        number = it->second;
    } else {
        auto taken = [this](long long n) {
            return std::any_of(fingers_.begin(), fingers_.end(),
                               [n](const auto& f) { return f.second == n; });
        };
        while (taken(number)) ++number;
        fingers_[sdlId] = number;
    }
    // Erased only after the number was read, so that the lift is still recorded under the finger's
    // own number.
    if (lifted) fingers_.erase(sdlId);
    return number;
}

// The two sizes differ on high-density screens: x = 640 in a window 1280 wide with a canvas 2560
// wide becomes 1280.
glm::vec2 WindowEvents::toPixels(glm::vec2 window) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(canvas_.window(), &ww, &wh);
    // A window without a size would mean dividing by zero, so the point goes through unchanged.
    if (ww <= 0 || wh <= 0) return window;
    return {window.x * float(canvas_.width()) / float(ww), window.y * float(canvas_.height()) / float(wh)};
}

void WindowEvents::input(Engine& engine) {
    // Many mouse moves can arrive in one frame: the behaviours hear of the last one only.
    std::optional<glm::vec2> moved;
    // Delivers the waiting move, if any. It must run before each button or finger event that is
    // passed on, or the move would arrive after a press that followed it, and once more after the
    // loop for a move that ended the queue.
    auto flushMove = [&] {
        if (!moved) return;
        // A move with the button up goes nowhere; the recording leaves it out.
        if (mouseDown_) recordPointer(InputAction::PointerMove, pointer_.toWorld(*moved));
        pointer_.fromScreen(PointerPhase::Move, *moved);
        moved.reset();
    };
    const glm::vec2 drawable{float(canvas_.width()), float(canvas_.height())};
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            recordPlain(InputAction::Quit);
            engine.quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeats of a held key are not new presses.
            if (ev.key.repeat) break;
            if (auto k = keyOf(ev.key.keysym.sym)) engine.input().keyEvent(*k, ev.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; SDL's mouse copies of them would press twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            // Lets only a change of state through: a second down, or an up whose press was not
            // taken, is dropped.
            if ((ev.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) break;
            // Flushed before mouseDown_ changes, because flushMove reads it: on a release the
            // button still counts as held, so the last stretch of a drag is recorded.
            flushMove();
            mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
            {
                const PointerPhase phase = mouseDown_ ? PointerPhase::Down : PointerPhase::Up;
                const glm::vec2 at = toPixels({float(ev.button.x), float(ev.button.y)});
                recordPointer(mouseAction(phase), pointer_.toWorld(at));
                pointer_.fromScreen(phase, at);
            }
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            moved = toPixels({float(ev.motion.x), float(ev.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Each finger is its own pointer, routed at once: a move of one finger must not wait
            // for, or be merged with, the moves of another.
            flushMove();
            const PointerPhase phase = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                                 : PointerPhase::Move;
            // Scripts place fingers in reference pixels whatever the window's size.
            recordPointer(
                fingerAction(phase), {ev.tfinger.x * 1280.f, ev.tfinger.y * 720.f},
                recordedFinger(static_cast<long long>(ev.tfinger.fingerId), phase == PointerPhase::Up));
            // SDL gives touch positions as fractions of the window, so they scale straight to
            // drawable pixels without toPixels: 0.5 on a canvas 2560 wide is 1280, and 640 in the
            // recording. The router gets SDL's own finger id, the recording the small number.
            pointer_.fromScreen(phase, glm::vec2(ev.tfinger.x, ev.tfinger.y) * drawable,
                                static_cast<PointerId>(ev.tfinger.fingerId));
            break;
        }
        case SDL_WINDOWEVENT:
            // Minimising can bring both events. Once the time scale is 0, PauseControl::pause
            // turns the second one down, though both are recorded.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                recordPlain(InputAction::FocusLost);
                PauseControl::pause(engine);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            recordPlain(InputAction::FocusLost);
            PauseControl::pause(engine);
            break;
        default:
            // The result is not needed: nothing else here would take an event the controllers
            // leave.
            gamepads_.handle(ev, engine.input());
            break;
        }
    }
    flushMove();
}

} // namespace tr
