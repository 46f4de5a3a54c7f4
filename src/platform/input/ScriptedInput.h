#pragma once
// Feeds a scripted input file into the frame's input stage at its unscaled times, as if a player
// pressed the keys, clicked the buttons and dragged the pointer.
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

namespace tr {

class ScriptedInput : public FrameSystem {
public:
    explicit ScriptedInput(const InputScript& script) : player_(script) {}
    void input(Engine& engine) override;

    /// Interface buttons: a press, a release or a click (both). Returns false
    /// when no button of that name or path exists. Set by the interface module.
    static inline std::function<bool(Engine&, const std::string& name, ButtonAction action)> buttonRouter;
    /// Pointer presses go to interface buttons first, then to colliders. Set by the interface module.
    static inline std::function<void(Engine&, PointerPhase phase, float x, float y)> pointerRouter;
    /// Finger events in reference pixels (1280x720, origin top-left). Set by the interface module.
    static inline std::function<void(Engine&, PointerPhase phase, long long id, float x, float y)>
        fingerRouter;
    /// The window lost focus: pauses a running game. Set by whoever owns the pause.
    static inline std::function<void(Engine&)> focusLost;
    /// A pad-* event: plays it on a game controller of the window's; false when there is none to
    /// play it on. Set by the window module.
    static inline std::function<bool(Engine&, const InputEvent&)> padRouter;
    /// A recorded window's size, for a replay to lay the screen out as the window did.
    static inline std::function<void(Engine&, int width, int height)> screenSize;

private:
    InputScriptPlayer player_;
};

} // namespace tr
