#pragma once
// Scripted input for headless runs and tests: one event per line, "TIME ACTION ARGS", TIME in
// unscaled seconds since launch. Scripts are data, so a bad line is an error value naming the file
// and the line, never an exception.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/input/Input.h"

namespace tr {

enum class InputAction {
    KeyDown,
    KeyUp,
    Click,
    ButtonDown,
    ButtonUp,
    PointerDown,
    PointerMove,
    PointerUp,
    FingerDown,
    FingerMove,
    FingerUp,
    Quit,      ///< the window was closed
    FocusLost, ///< the window lost focus or went to the background
    Screen,    ///< the drawing surface has a new size in pixels
    PadPlug,   ///< a game controller is plugged in (in a window: SDL's virtual one)
    PadUnplug, ///< that controller is pulled out
    PadDown,   ///< one of its buttons goes down
    PadUp,     ///< and up
    PadStick   ///< its left stick leans sideways
};

/// The spelling used in scripts: "key-down", "pointer-move".
std::string_view toString(InputAction action);
/// True for the pad-* actions.
bool isPadAction(InputAction action);
/// The controller buttons a script may press, as SDL's game controller names them.
inline constexpr std::string_view kPadButtons[] = {
    "a",    "b",      "x",      "y",      "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};

struct InputEvent {
    double time = 0; ///< unscaled seconds since launch, >= 0
    InputAction action = InputAction::KeyDown;
    Key key = Key::Left;  ///< key-down, key-up
    std::string name;     ///< click, button-down, button-up: entity name or path; pad-down, pad-up: button
    float x = 0;          ///< pointer-*: world metres; finger-*: reference pixels; pad-stick: -1 to 1
    float y = 0;          ///< pointer-*: world metres; finger-*: reference pixels (y down)
    long long finger = 0; ///< finger-*: which finger
    int width = 0;        ///< screen: pixels
    int height = 0;       ///< screen: pixels
    int line = 0;         ///< 1-based line in the script, for messages
};

struct InputScriptResult;

/// A stored key a recording can name: letters, digits, '_', '.' and '-'.
bool isProgressKey(std::string_view key);

class InputScript {
public:
    /// Parses a whole script. Every bad line is an error with the file and line ("FILE:LINE: what
    /// is wrong"); the good lines are kept either way. Events are ordered by time; equal times keep their
    /// line order.
    static InputScriptResult parse(std::string_view text, const std::string& fileName);
    /// Reads and parses `file`; a file that cannot be opened is one error naming it.
    static InputScriptResult load(const std::filesystem::path& file);

    const std::vector<InputEvent>& events() const { return events_; }
    /// "seed N": the seed the recorded run used.
    const std::optional<std::uint64_t>& seed() const { return seed_; }
    /// "frame DT" lines, in order: how long each frame of the recorded run was, from the first.
    const std::vector<float>& frameTimes() const { return frameTimes_; }
    /// "ads window|headless": whether the recorded run showed ads as window overlays.
    const std::optional<bool>& adsWindowed() const { return adsWindowed_; }
    /// "progress KEY=VALUE ...": the stored integers the recorded run started from.
    const std::optional<std::map<std::string, int>>& progress() const { return progress_; }

private:
    std::vector<InputEvent> events_;
    std::optional<std::uint64_t> seed_;
    std::vector<float> frameTimes_;
    std::optional<bool> adsWindowed_;
    std::optional<std::map<std::string, int>> progress_;
};

struct InputScriptResult {
    InputScript script;
    DataErrors errors; ///< in line order
    bool ok() const { return errors.empty(); }
};

/// Hands out a script's events as the unscaled clock reaches them.
class InputScriptPlayer {
public:
    InputScriptPlayer() = default;
    explicit InputScriptPlayer(const InputScript& script) : events_(script.events()) {}

    /// The events with time <= unscaledTime that were not returned before, in order. A nanosecond
    /// of slack lets a clock that sums 0.1 ten times (0.9999999999999999) meet an event at 1.0. The
    /// clock must not go back (an earlier time returns nothing). The span lives as long as the player.
    std::span<const InputEvent> due(double unscaledTime);
    bool finished() const { return next_ == events_.size(); }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

} // namespace tr
