#pragma once
// The pause that the engine asks for (Escape, the window losing focus, the phone going to the
// background), carried out by a behaviour of the game through its registered handler. The game
// names that behaviour and handler at start, so that the engine neither includes game code nor
// knows its names.
#include <string>

namespace tr {

class Engine;

class PauseControl {
public:
    /// The registered class and its handler taking one bool: show (true) or hide (false) the
    /// pause panel. Until one is set, pausing does nothing.
    static void setTarget(std::string className, std::string handler);
    static const std::string& targetClass() { return class_; }
    static const std::string& targetHandler() { return handler_; }

    /// Escape: pauses a running game (time scale above 0), resumes a paused one. False when the
    /// scene has no manager to ask.
    static bool toggle(Engine& engine);
    /// Focus lost or minimised: pauses a running game; a paused one stays as it is.
    static bool pause(Engine& engine);

private:
    static bool ask(Engine& engine, bool show);
    static inline std::string class_;
    static inline std::string handler_;
};

} // namespace tr
