/*
 * Plays the events of a script that have come due in this frame, in order, by sending each to the
 * engine, to Input or to one of the class's static router functions. Other modules fill in the
 * routers, so an unset one is an expected state and is checked before each call. Most events are
 * also given to the active recorder before they are played.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Log.h"
#include "platform/input/InputRecorder.h"

namespace tr {

void ScriptedInput::input(Engine& engine) {
    // due() has already moved past these events, so each is played once. The span points into
    // player_, which must therefore stay alive while the routers run.
    for (const InputEvent& ev : player_.due(engine.time().unscaledTime)) {
        // Keys are recorded where every source of them meets, in Input; so are the keys that a
        // controller's buttons and stick stand for, so the pad events themselves are not.
        if (InputRecorder* recorder = InputRecorder::active();
            recorder && ev.action != InputAction::KeyDown && ev.action != InputAction::KeyUp &&
            !isPadAction(ev.action))
            recorder->record(ev);
        switch (ev.action) {
        case InputAction::Quit:
            // The loop goes on after this: events due in the same frame after the quit are still
            // played.
            engine.quit();
            break;
        case InputAction::FocusLost:
            // Calling an empty std::function throws, hence the test; without a handler the event
            // has no effect.
            if (focusLost) focusLost(engine);
            break;
        case InputAction::PadPlug:
        case InputAction::PadUnplug:
        case InputAction::PadDown:
        case InputAction::PadUp:
        case InputAction::PadStick:
            // An unset router and one that returns false end in the same warning.
            if (!padRouter || !padRouter(engine, ev))
                Log::get().warn("scripted input: no game controller to play \"" +
                                std::string(toString(ev.action)) + "\" on (controllers need a window)");
            break;
        case InputAction::Screen:
            if (screenSize) screenSize(engine, ev.width, ev.height);
            break;
        case InputAction::KeyDown:
        case InputAction::KeyUp:
            engine.input().keyEvent(ev.key, ev.action == InputAction::KeyDown);
            break;
        case InputAction::Click:
        case InputAction::ButtonDown:
        case InputAction::ButtonUp: {
            // Whatever is neither a press nor a release here is a click, since only three actions
            // reach this case.
            const ButtonAction action = ev.action == InputAction::ButtonDown ? ButtonAction::Down
                                        : ev.action == InputAction::ButtonUp ? ButtonAction::Up
                                                                             : ButtonAction::Click;
            // The router keeps Input's button state for the buttons it finds (and leaves it alone
            // for one that is not interactable).
            bool found = buttonRouter && buttonRouter(engine, ev.name, action);
            if (!found) {
                // With no button found, Input is told directly so that code asking for the name
                // still sees it. A click sends true and then false, a press only true, a release
                // only false.
                if (action != ButtonAction::Up) engine.input().buttonEvent(ev.name, true);
                if (action != ButtonAction::Down) engine.input().buttonEvent(ev.name, false);
                Log::get().warn("scripted input: no interface button \"" + ev.name + "\"");
            }
            break;
        }
        case InputAction::PointerDown:
        case InputAction::PointerMove:
        case InputAction::PointerUp: {
            const PointerPhase phase = ev.action == InputAction::PointerDown   ? PointerPhase::Down
                                       : ev.action == InputAction::PointerMove ? PointerPhase::Move
                                                                               : PointerPhase::Up;
            // Input hears of the pointer before the router does, so whatever the router sets off
            // runs after Input was told.
            engine.input().pointerEvent(phase, {ev.x, ev.y}, {0, 0});
            if (pointerRouter) pointerRouter(engine, phase, ev.x, ev.y);
            break;
        }
        case InputAction::FingerDown:
        case InputAction::FingerMove:
        case InputAction::FingerUp: {
            const PointerPhase phase = ev.action == InputAction::FingerDown   ? PointerPhase::Down
                                       : ev.action == InputAction::FingerMove ? PointerPhase::Move
                                                                              : PointerPhase::Up;
            // Fingers go only to the router; with none set the event is dropped without a warning.
            if (fingerRouter) fingerRouter(engine, phase, ev.finger, ev.x, ev.y);
            break;
        }
        }
    }
}

} // namespace tr
