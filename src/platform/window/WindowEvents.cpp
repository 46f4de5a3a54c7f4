#include "platform/window/WindowEvents.h"

#include <SDL.h>

#include <optional>

#include "platform/render/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/window/PauseControl.h"

namespace tr {

namespace {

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

} // namespace

glm::vec2 WindowEvents::toPixels(glm::vec2 window) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(canvas_.window(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return window;
    return {window.x * float(canvas_.width()) / float(ww), window.y * float(canvas_.height()) / float(wh)};
}

void WindowEvents::input(Engine& engine) {
    // Many mouse moves can arrive in one frame: the behaviours hear of the last one only.
    std::optional<glm::vec2> moved;
    auto flushMove = [&] {
        if (moved) pointer_.fromScreen(PointerPhase::Move, *moved);
        moved.reset();
    };
    const glm::vec2 drawable{float(canvas_.width()), float(canvas_.height())};
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            engine.quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) break;
            if (auto k = keyOf(ev.key.keysym.sym)) engine.input().keyEvent(*k, ev.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; SDL's mouse copies of them would press twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            if ((ev.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) break;
            flushMove();
            mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
            pointer_.fromScreen(mouseDown_ ? PointerPhase::Down : PointerPhase::Up,
                                toPixels({float(ev.button.x), float(ev.button.y)}));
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
            pointer_.fromScreen(phase, glm::vec2(ev.tfinger.x, ev.tfinger.y) * drawable,
                                static_cast<PointerId>(ev.tfinger.fingerId));
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                PauseControl::pause(engine);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            PauseControl::pause(engine);
            break;
        default:
            gamepads_.handle(ev, engine.input());
            break;
        }
    }
    flushMove();
}

} // namespace tr
