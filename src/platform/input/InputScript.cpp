/*
 * Turns the text of an input script into a list of events in time order, plus the settings a
 * recording carries, and hands those events out as a clock advances. load() reads a file and gives
 * its text to parse(), which cuts it into lines. parseDirective() gets the first look at each line
 * that is not blank, and a line it does not claim goes on to parseEvent() as a time, an action and
 * its arguments. Both report trouble as text, with an empty string for success, and parse() turns
 * that text into an error or, for a recording cut short, a warning. InputScriptPlayer::due()
 * relies on the sorting done at the end of parse().
 */
#include "platform/input/InputScript.h"

#include "platform/core/Compat.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

namespace tr {

namespace {

// Read both ways: parseEvent() looks a word up to get the action, toString() looks an action up to
// get the word. A new action needs a row here and a larger count. With a count larger than the
// rows, the spare entries would be zero-filled pairs of KeyDown and an empty name.
constexpr std::array<std::pair<InputAction, std::string_view>, 19> actionNames{{
    {InputAction::KeyDown, "key-down"},
    {InputAction::KeyUp, "key-up"},
    {InputAction::Click, "click"},
    {InputAction::ButtonDown, "button-down"},
    {InputAction::ButtonUp, "button-up"},
    {InputAction::PointerDown, "pointer-down"},
    {InputAction::PointerMove, "pointer-move"},
    {InputAction::PointerUp, "pointer-up"},
    {InputAction::FingerDown, "finger-down"},
    {InputAction::FingerMove, "finger-move"},
    {InputAction::FingerUp, "finger-up"},
    {InputAction::Quit, "quit"},
    {InputAction::FocusLost, "focus-lost"},
    {InputAction::Screen, "screen"},
    {InputAction::PadPlug, "pad-plug"},
    {InputAction::PadUnplug, "pad-unplug"},
    {InputAction::PadDown, "pad-down"},
    {InputAction::PadUp, "pad-up"},
    {InputAction::PadStick, "pad-stick"},
}};

// Only text for messages: parseKey() decides which keys are accepted, so a change there has to be
// copied here by hand.
constexpr std::string_view keyList = "Left, Right, Up, Down, Space, Z, C, Escape, F3, F11, R or Enter";
constexpr std::string_view actionList =
    "key-down, key-up, click, button-down, button-up, pointer-down, pointer-move, pointer-up, finger-down, "
    "finger-move, finger-up, quit, focus-lost, screen, pad-plug, pad-unplug, pad-down, pad-up or pad-stick";
// The check itself runs against kPadButtons in the header; this wording must be kept in step with
// it.
constexpr std::string_view padButtonList =
    "a, b, x, y, back, start, leftshoulder, rightshoulder, dpup, dpdown, dpleft or dpright";

// '\n' is left out because parse() has already split on it. '\r' is in, so a file with CRLF line
// ends parses like one with LF. Comparing characters directly keeps the result independent of the
// locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Works on the view alone, so the result points into the caller's text and lives no longer than it
// does. A view of nothing but blanks comes back empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view nextWord(std::string_view& rest) {
    // With `rest` as "click  Main Menu" the word is "click" and `rest` becomes "Main Menu": blanks
    // inside the remainder survive, which names with spaces depend on. When nothing is left the
    // word is empty, and callers take that to mean a missing argument.
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

// The whole word must be a finite number: "1.5x", "inf" and "nan" are not.
std::optional<double> parseNumber(std::string_view word) {
    const auto value = parseDouble(word);
    // Rejecting infinities and NaN here lets callers test a range with plain comparisons; a NaN
    // would slip through a test such as `< 0 || > 1`, since both are false for it.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Fills `event` from the line's words after the time; returns what is wrong, or nothing.
std::string parseEvent(std::string_view rest, InputEvent& event) {
    const std::string_view actionWord = nextWord(rest);
    if (actionWord.empty()) return "missing action after the time (expected " + std::string(actionList) + ")";
    const auto action = std::find_if(actionNames.begin(), actionNames.end(),
                                     [&](const auto& entry) { return entry.second == actionWord; });
    if (action == actionNames.end())
        return "unknown action " + quoted(actionWord) + " (expected " + std::string(actionList) + ")";
    event.action = action->first;
    // A std::string copy, because the messages below are built with +, which needs a string on one
    // side.
    const std::string actionText(actionWord);

    // Each case takes its own arguments off the front of `rest` and returns at once on a bad one.
    // Whatever it leaves is reported after the switch, so a case does not check for extra words
    // itself.
    switch (event.action) {
    case InputAction::Quit:
    case InputAction::FocusLost:
    case InputAction::PadPlug:
    case InputAction::PadUnplug:
        break;
    case InputAction::PadDown:
    case InputAction::PadUp: {
        const std::string_view button = nextWord(rest);
        if (button.empty())
            return actionText + " needs a controller button (" + std::string(padButtonList) + ")";
        if (std::find(std::begin(kPadButtons), std::end(kPadButtons), button) == std::end(kPadButtons))
            return "unknown controller button " + quoted(button) + " (expected " +
                   std::string(padButtonList) + ")";
        // Copied out of the view: the event outlives the script text.
        event.name = std::string(button);
        break;
    }
    case InputAction::PadStick: {
        const std::string_view word = nextWord(rest);
        const auto value = parseNumber(word);
        // A missing word gives no value either, so it ends in the same message with an empty
        // quote. Both ends count as valid: -1 and 1 are a full lean.
        if (!value || *value < -1.0 || *value > 1.0)
            return actionText + " needs how far the stick leans, from -1 (left) to 1 (right), not " +
                   quoted(word);
        event.x = static_cast<float>(*value);
        break;
    }
    case InputAction::Screen: {
        int size[2] = {0, 0};
        for (int& v : size) {
            const std::string_view word = nextWord(rest);
            // from_chars takes no leading '+' or blanks and stops at the first character that does
            // not fit, so `end` must reach the end of the word. "800px" reads 800 but stops at 'p'
            // and is refused. On failure v keeps its 0.
            const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
            if (word.empty() || ec != std::errc() || end != word.data() + word.size() || v < 1 || v > 16384)
                return "screen needs a width and a height in pixels, each from 1 to 16384, not " +
                       quoted(word);
        }
        // Written only after both numbers passed, so width and height are set together.
        event.width = size[0];
        event.height = size[1];
        break;
    }
    case InputAction::KeyDown:
    case InputAction::KeyUp: {
        const std::string_view keyWord = nextWord(rest);
        if (keyWord.empty()) return actionText + " needs a key (" + std::string(keyList) + ")";
        const auto key = parseKey(keyWord);
        if (!key) return "unknown key " + quoted(keyWord) + " (expected " + std::string(keyList) + ")";
        event.key = *key;
        break;
    }
    case InputAction::Click:
    case InputAction::ButtonDown:
    case InputAction::ButtonUp:
        // Entity names may hold spaces, so the name is the rest of the line.
        if (rest.empty()) return actionText + " needs the name or path of a button";
        event.name = std::string(rest);
        // The name has used up the whole line; without this the check after the switch would
        // report the name itself as unexpected.
        rest = {};
        break;
    case InputAction::FingerDown:
    case InputAction::FingerMove:
    case InputAction::FingerUp:
    case InputAction::PointerDown:
    case InputAction::PointerMove:
    case InputAction::PointerUp: {
        const bool finger = event.action == InputAction::FingerDown ||
                            event.action == InputAction::FingerMove || event.action == InputAction::FingerUp;
        // Only finger actions carry an id before the coordinates: "finger-down 2 640 360" gives
        // finger 2 at (640, 360), while "pointer-down 3 4" goes straight to X and Y.
        if (finger) {
            const std::string_view idWord = nextWord(rest);
            long long id = -1;
            const auto [end, ec] = std::from_chars(idWord.data(), idWord.data() + idWord.size(), id);
            if (idWord.empty() || ec != std::errc() || end != idWord.data() + idWord.size() || id < 0 ||
                id > 1000000)
                return actionText + " needs a finger number from 0 to 1000000, then X and Y, not " +
                       quoted(idWord);
            event.finger = id;
        }
        const std::string_view xWord = nextWord(rest);
        const std::string_view yWord = nextWord(rest);
        // Testing Y alone covers both, since words are taken in order: if X is missing, Y is
        // missing too.
        if (yWord.empty())
            return actionText + (finger ? " needs X and Y in reference pixels (1280x720)"
                                        : " needs X and Y in world coordinates");
        // Beyond float's range a coordinate has no float value (the cast would be undefined).
        auto coordinate = [](std::string_view word) {
            const auto value = parseNumber(word);
            return value && std::fabs(*value) <= std::numeric_limits<float>::max() ? value : std::nullopt;
        };
        const auto x = coordinate(xWord);
        if (!x) return actionText + " X " + quoted(xWord) + " is not a number";
        const auto y = coordinate(yWord);
        if (!y) return actionText + " Y " + quoted(yWord) + " is not a number";
        event.x = static_cast<float>(*x);
        event.y = static_cast<float>(*y);
        break;
    }
    }
    // Catches surplus arguments, as in "quit now" or a third number after "screen 800 600".
    if (!rest.empty()) return "unexpected " + quoted(rest) + " after " + actionText;
    return {};
}

// "progress KEY=VALUE ...": every word a key and a whole number; none at all is an empty store.
std::string parseProgress(std::string_view rest, std::map<std::string, int>& values) {
    // Ends when nextWord() finds nothing more. A line with no words at all leaves `values` empty
    // and counts as success.
    for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
        const std::size_t eq = word.find('=');
        // "coins=12" splits into "coins" and "12". Without a '=' the key is made empty, which
        // isProgressKey() refuses, so that case needs no test of its own. Only the first '='
        // splits: "a=b=3" has the number text "b=3" and fails.
        const std::string_view key = word.substr(0, eq == std::string_view::npos ? 0 : eq);
        const std::string_view number =
            eq == std::string_view::npos ? std::string_view{} : word.substr(eq + 1);
        int value = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (!isProgressKey(key) || number.empty() || ec != std::errc() ||
            end != number.data() + number.size())
            return "progress needs KEY=VALUE words (a key of letters, digits, '_', '.' and '-', a whole "
                   "number), "
                   "not " +
                   quoted(word);
        // emplace() does not overwrite, so its false result is what reveals a repeated key.
        if (!values.emplace(std::string(key), value).second)
            return "progress names " + quoted(key) + " twice";
    }
    return {};
}

// The lines a recording adds, which carry no time: "seed N", "frame DT", "ads window|headless",
// "progress ...". Returns false when the line is not one of them; `problem` says what is wrong
// with one that is.
bool parseDirective(std::string_view word, std::string_view rest, std::optional<std::uint64_t>& seed,
                    std::vector<float>& frames, std::optional<bool>& adsWindowed,
                    std::optional<std::map<std::string, int>>& progress, std::string& problem) {
    if (word == "progress") {
        std::map<std::string, int> values;
        // A second progress line is refused before its words are looked at. `progress` is filled
        // only from a line that parsed completely, so after a bad line a later good one is still
        // accepted. A bare "progress" stores an empty map, which differs from having no progress
        // line.
        problem = progress ? "a second progress line" : parseProgress(rest, values);
        if (problem.empty()) progress = std::move(values);
        return true;
    }
    if (word == "seed") {
        std::uint64_t value = 0;
        // The number has to fill the whole remainder, so "seed 5 6" is refused. For an unsigned
        // type from_chars does not accept a minus sign, and a value too large for 64 bits comes
        // back as an error in `ec`.
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size())
            problem = "seed needs a whole number from 0 to 18446744073709551615, not " + quoted(rest);
        else if (seed)
            problem = "a second seed line";
        else
            seed = value;
        return true;
    }
    if (word == "frame") {
        const auto dt = parseNumber(rest);
        // 0 and 1 are both allowed. A refused line adds no entry, so the frames after it move up
        // by one place in the list.
        if (!dt || *dt < 0 || *dt > 1)
            problem = "frame needs its length in seconds, from 0 to 1, not " + quoted(rest);
        else
            frames.push_back(static_cast<float>(*dt));
        return true;
    }
    if (word == "ads") {
        // Unlike seed and progress, this line may appear again: the last valid one wins.
        if (rest == "window")
            adsWindowed = true;
        else if (rest == "headless")
            adsWindowed = false;
        else
            problem = "ads needs window or headless, not " + quoted(rest);
        return true;
    }
    return false;
}

} // namespace

bool isProgressKey(std::string_view key) {
    // The cast matters: isalnum() is undefined for negative values, which bytes above 127 are
    // where char is signed. An empty key is refused first, because all_of() is true for an empty
    // range.
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

std::string_view toString(InputAction action) {
    for (const auto& [a, name] : actionNames)
        if (a == action) return name;
    // Reached only by a value that has no row in the table.
    return "?";
}

// ScriptedInput uses this to keep pad events out of a recording, so a new pad action has to be
// added here as well.
bool isPadAction(InputAction action) {
    return action == InputAction::PadPlug || action == InputAction::PadUnplug ||
           action == InputAction::PadDown || action == InputAction::PadUp || action == InputAction::PadStick;
}

InputScriptResult InputScript::parse(std::string_view text, const std::string& fileName) {
    InputScriptResult result;
    std::vector<InputEvent>& events = result.script.events_;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const bool unterminated = newline == std::string_view::npos;
        // With no newline left, `newline` is npos and substr() takes everything to the end. Text
        // ending in a newline leaves an empty view afterwards, so no extra blank line is counted.
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;

        // A comment is cut before anything else is read, so '#' cannot be part of a name: "1.5
        // click Play # start" becomes "1.5 click Play".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;

        auto fail = [&](const std::string& what) {
            // The recorder ends every line it writes; a recording whose last line stops short was
            // cut off by a killed run mid-write. Everything before it is whole and still replays.
            if (unterminated && !result.script.frameTimes_.empty()) {
                // Only a warning: no error is added, so the result can still be ok(). A cut last
                // line that happens to parse never gets here and is kept like any other.
                Log::get().warn("input script: " + fileName + ":" + std::to_string(lineNumber) +
                                ": the last line was cut off (" + what + "), replaying up to it");
                return;
            }
            result.errors.push_back(DataError{fileName, {}, what, lineNumber});
        };
        // This takes the first word off `line`; what remains holds the arguments for either
        // helper.
        const std::string_view timeWord = nextWord(line);
        // Directives are tried before the time, because words such as "seed" would otherwise be
        // reported as bad times.
        if (std::string problem;
            parseDirective(timeWord, line, result.script.seed_, result.script.frameTimes_,
                           result.script.adsWindowed_, result.script.progress_, problem)) {
            if (!problem.empty()) fail(problem);
            continue;
        }
        const auto time = parseNumber(timeWord);
        if (!time) {
            fail(quoted(timeWord) + " is not a time in seconds");
            continue;
        }
        if (*time < 0) {
            fail("time " + quoted(timeWord) + " is negative");
            continue;
        }
        // A fresh event for each line, and it is stored only after parseEvent() succeeds, so a
        // half-filled one is dropped with its line.
        InputEvent event;
        event.time = *time;
        event.line = lineNumber;
        if (const std::string problem = parseEvent(line, event); !problem.empty()) {
            fail(problem);
            continue;
        }
        events.push_back(std::move(event));
    }
    // A script may list its events in any order, but due() stops at the first event that is too
    // late and needs them sorted. The sort must be stable, or a press and release written for the
    // same time could swap.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return result;
}

InputScriptResult InputScript::load(const std::filesystem::path& file) {
    std::string text;
    // A failed read becomes a single error without a line number, and the text is not parsed.
    // kMaxDataFileBytes is the limit passed for the read.
    if (const FileReadResult r = readWholeFile(file, kMaxDataFileBytes, text); !r.ok()) {
        InputScriptResult result;
        result.errors.push_back(DataError{file.string(), {}, r.problem});
        return result;
    }
    return parse(text, file.string());
}

std::span<const InputEvent> InputScriptPlayer::due(double unscaledTime) {
    constexpr double slack = 1e-9;
    // next_ is the boundary between events handed out and events still waiting. With events at
    // 0.5, 1.0 and 2.0, due(1.0) on a fresh player moves it from 0 to 2 and returns the first two;
    // a second due(1.0) returns an empty span.
    const std::size_t first = next_;
    while (next_ < events_.size() && events_[next_].time <= unscaledTime + slack) ++next_;
    return std::span<const InputEvent>(events_).subspan(first, next_ - first);
}

} // namespace tr
