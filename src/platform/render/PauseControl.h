#pragma once
// The pause that the engine asks for (Escape, the window losing focus, the phone going to the
// background), carried out by the game's menu manager through its registered handler, so that the
// engine never includes game code.
#include <string>

namespace tr {

class Engine;

class PauseControl {
public:
    /// The behaviour class and handler that show (true) or hide (false) the pause panel.
    static inline std::string managerClass = "MenuManager";
    static inline std::string handler = "OnClick_Show_Hide_Panel_Pause";

    /// Escape: pauses a running game (time scale above 0), resumes a paused one. False when the
    /// scene has no manager to ask.
    static bool toggle(Engine& engine);
    /// Focus lost or minimised: pauses a running game; a paused one stays as it is.
    static bool pause(Engine& engine);

private:
    static bool ask(Engine& engine, bool show);
};

} // namespace tr
