#include "platform/input/ScriptedInput.h"

#include "platform/core/Log.h"

namespace tr {

void ScriptedInput::input(Engine& engine) {
    for (const InputEvent& ev : player_.due(engine.time().unscaledTime)) {
        Key key;
        switch (ev.action) {
        case InputAction::KeyDown:
        case InputAction::KeyUp:
            if (keyFromName(toString(ev.key), key)) engine.input().keyEvent(key, ev.action == InputAction::KeyDown);
            break;
        case InputAction::Click:
        case InputAction::ButtonDown:
        case InputAction::ButtonUp: {
            int phase = ev.action == InputAction::ButtonDown ? 0 : ev.action == InputAction::ButtonUp ? 1 : 2;
            // The router keeps Input's button state for the buttons it finds (and leaves it alone
            // for one that is not interactable).
            bool found = buttonRouter && buttonRouter(engine, ev.name, phase);
            if (!found) {
                if (phase != 1) engine.input().buttonEvent(ev.name, true);
                if (phase != 0) engine.input().buttonEvent(ev.name, false);
                Log::get().warn("scripted input: no interface button \"" + ev.name + "\"");
            }
            break;
        }
        case InputAction::PointerDown:
        case InputAction::PointerMove:
        case InputAction::PointerUp: {
            int phase = ev.action == InputAction::PointerDown ? 0 : ev.action == InputAction::PointerMove ? 1 : 2;
            engine.input().pointerEvent(phase, {ev.x, ev.y}, {0, 0});
            if (pointerRouter) pointerRouter(engine, phase, ev.x, ev.y);
            break;
        }
        }
    }
}

} // namespace tr
