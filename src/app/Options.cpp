/*
 * Turns the command line into an Options value or the first problem met. A table pairs each
 * option's spelling and help text with a small setter function. parseOptions looks each argument
 * up there, works out where its value comes from and runs the setter, which answers with the
 * problem in words, or with an empty string once the value is stored. Rules between two options
 * are settled in two places: the window flags compare with what is already stored, and the
 * screenshot pair is checked after the last argument. helpText prints the rows in table order.
 */
#include "app/Options.h"

#include "platform/core/Compat.h"
#include "platform/core/Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#ifndef TRAPRIDE_VERSION
// Must be a string literal when the build defines it, because versionText joins it to another
// literal at compile time.
#define TRAPRIDE_VERSION "unknown"
#endif

namespace tr {

namespace {

using Apply = std::string (*)(Options&, std::string_view value);

// One row per option; both the parser and --help read this table, so they cannot drift apart.
struct OptionEntry {
    // Written with its leading dashes, since findOption compares it with the whole name typed.
    std::string_view name;
    std::string_view valueName; ///< empty for a flag
    std::string_view help;
    // The message leaves out the option's name; parseOptions adds that as the place of the error.
    Apply apply;
};

// `out` is written only after every check has passed. Zero is accepted.
std::string parseSeconds(std::string_view text, std::optional<double>& out) {
    const auto value = parseDouble(text);
    if (!value) return quoted(text) + " is not a number of seconds";
    // Infinity and NaN would both get past the sign check below, as neither compares less than
    // zero.
    if (!std::isfinite(*value)) return quoted(text) + " is not a finite number of seconds";
    if (*value < 0) return quoted(text) + " is negative";
    out = *value;
    return {};
}

// Lets parseChoice handle bool like the enums. It has to be declared before that template:
// argument-dependent lookup finds the enum overloads later, but bool belongs to no namespace to
// search.
std::string_view toString(bool on) { return on ? "on" : "off"; }

// Compares the text with what toString gives for each choice, so the match is exact and `ON` is
// refused. The names passed over are collected for the message: for --blood, `yes` ends with "is
// not one of on, off".
template <typename T, std::size_t N>
std::string parseChoice(std::string_view text, const std::array<T, N>& choices, std::optional<T>& out) {
    std::string names;
    for (const T choice : choices) {
        if (toString(choice) == text) {
            out = choice;
            return {};
        }
        names += (names.empty() ? "" : ", ") + std::string(toString(choice));
    }
    return quoted(text) + " is not one of " + names;
}

// Default stands for "not chosen yet", so repeating one flag passes but mixing the two does not.
// `--fullscreen --windowed` fails at the second with "conflicts with --fullscreen".
std::string setWindowMode(Options& o, WindowMode mode, std::string_view other) {
    if (o.windowMode != WindowMode::Default && o.windowMode != mode)
        return "conflicts with " + std::string(other);
    o.windowMode = mode;
    return {};
}

// The setters capture nothing, which is what lets them convert to the plain function pointer in
// Apply. Where a row lists its choices in valueName, that text is separate from the array given to
// parseChoice, and the two must be changed together.
const OptionEntry optionTable[] = {
    {"--headless", "", "no window, no audio device, fixed frame time; runs as fast as it can",
     [](Options& o, std::string_view) {
         o.headless = true;
         return std::string();
     }},
    {"--scene", "NAME", "start in scene NAME instead of the first in the build order",
     [](Options& o, std::string_view v) {
         // Copies the text, so the options do not depend on the argument views staying alive.
         o.scene = v;
         return std::string();
     }},
    {"--run-for", "SECONDS", "quit after SECONDS of unscaled time",
     [](Options& o, std::string_view v) { return parseSeconds(v, o.runFor); }},
    {"--input", "FILE", "play the scripted input in FILE",
     [](Options& o, std::string_view v) {
         o.inputFile = v;
         return std::string();
     }},
    {"--record", "FILE", "write this run's input to FILE, as an input script that replays it",
     [](Options& o, std::string_view v) {
         o.recordFile = v;
         return std::string();
     }},
    {"--data-dir", "DIR", "keep stored progress in DIR (default: the game's own user data directory)",
     [](Options& o, std::string_view v) {
         o.dataDir = v;
         return std::string();
     }},
    {"--seed", "N", "seed every random draw with the whole number N",
     [](Options& o, std::string_view v) {
         std::uint64_t seed = 0;
         // from_chars stops at the first character that is not a digit: `12x` yields 12 with `end`
         // at the x, hence the second test. A minus sign or a number too large for 64 bits comes
         // back in `ec`.
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
         if (ec != std::errc() || end != v.data() + v.size())
             return quoted(v) + " is not a whole number from 0 to 18446744073709551615";
         o.seed = seed;
         return std::string();
     }},
    {"--blood", "on|off", "show or hide blood",
     [](Options& o, std::string_view v) {
         return parseChoice(v, std::array{true, false}, o.blood);
     }},
    {"--touch-buttons", "on|off|auto",
     "show the on-screen touch buttons always, never, or from the first touch",
     [](Options& o, std::string_view v) {
         return parseChoice(v, std::array{TouchButtons::On, TouchButtons::Off, TouchButtons::Auto},
                            o.touchButtons);
     }},
    {"--ads-interstitial", "ready|not-ready", "force whether the interstitial ad is ready",
     [](Options& o, std::string_view v) {
         return parseChoice(v, std::array{InterstitialReadiness::Ready, InterstitialReadiness::NotReady},
                            o.adsInterstitial);
     }},
    {"--ads-rewarded", "finished|skipped|failed|not-ready", "force how a rewarded video ends",
     [](Options& o, std::string_view v) {
         return parseChoice(v,
                            std::array{RewardedForce::Finished, RewardedForce::Skipped, RewardedForce::Failed,
                                       RewardedForce::NotReady},
                            o.adsRewarded);
     }},
    {"--log-time", "", "prefix each log line with [S.SSS], unscaled seconds since launch",
     [](Options& o, std::string_view) {
         o.logTime = true;
         return std::string();
     }},
    {"--trace", "", "also print engine events, as lines starting with \"trace \"",
     [](Options& o, std::string_view) {
         o.trace = true;
         return std::string();
     }},
    {"--screenshot", "FILE", "save the frame shown at --screenshot-at to FILE",
     [](Options& o, std::string_view v) {
         o.screenshot = v;
         return std::string();
     }},
    {"--screenshot-at", "SECONDS", "when to take the screenshot, in unscaled seconds",
     [](Options& o, std::string_view v) { return parseSeconds(v, o.screenshotAt); }},
    {"--frame-dt", "SECONDS", "frame time of a headless run, above 0 and at most 1 (default 1/60)",
     [](Options& o, std::string_view v) {
         const auto value = parseDouble(v);
         if (!value) return quoted(v) + " is not a number of seconds";
         // Written as a negated range so that NaN, which fails both comparisons, is refused as
         // well.
         if (!(*value > 0 && *value <= 1)) return quoted(v) + " is not in (0, 1]";
         o.frameDt = *value;
         return std::string();
     }},
    {"--assets", "DIR", "read scenes, templates and sounds from DIR",
     [](Options& o, std::string_view v) {
         o.assetsDir = v;
         return std::string();
     }},
    {"--fullscreen", "", "open the window full screen",
     [](Options& o, std::string_view) { return setWindowMode(o, WindowMode::Fullscreen, "--windowed"); }},
    {"--windowed", "", "open the window not full screen",
     [](Options& o, std::string_view) { return setWindowMode(o, WindowMode::Windowed, "--fullscreen"); }},
    {"--check", "", "check every scene, template and sound recipe, report problems, then exit",
     [](Options& o, std::string_view) {
         o.check = true;
         return std::string();
     }},
    {"--list-scenes", "", "print the build order, one scene per line (index and name), then exit",
     [](Options& o, std::string_view) {
         o.listScenes = true;
         return std::string();
     }},
    {"--help", "", "print this help, then exit",
     [](Options& o, std::string_view) {
         o.help = true;
         return std::string();
     }},
    {"--version", "", "print the version, then exit",
     [](Options& o, std::string_view) {
         o.version = true;
         return std::string();
     }},
};

// Exact match only, so `--head` does not find --headless. The pointer is into the static table, or
// null.
const OptionEntry* findOption(std::string_view name) {
    for (const OptionEntry& entry : optionTable)
        if (entry.name == name) return &entry;
    return nullptr;
}

} // namespace

// A mode without its own branch reads as "auto", so a new one needs a branch here before
// parseChoice can tell them apart.
std::string_view toString(TouchButtons mode) {
    return mode == TouchButtons::On ? "on" : mode == TouchButtons::Off ? "off" : "auto";
}

std::string_view toString(InterstitialReadiness readiness) {
    return readiness == InterstitialReadiness::Ready ? "ready" : "not-ready";
}

// Options applied before a problem stay in the result, so callers must look at ok() before using
// them.
OptionsResult parseOptions(std::span<const std::string_view> args) {
    OptionsResult result;
    // Holds value options only, which is why flags may repeat.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A bare `--` is refused too. `-x` is reported as an unknown option, `level1` as an
        // unexpected argument.
        if (arg.substr(0, 2) != "--" || arg.size() == 2) {
            result.error =
                DataError{{},
                          {},
                          arg.substr(0, 1) == "-" ? "unknown option " + quoted(arg) + " (see --help)"
                                                  : "unexpected argument " + quoted(arg) + " (see --help)"};
            return result;
        }
        const std::size_t equals = arg.find('=');
        // Without an equals sign `equals` is npos and the name is the whole argument. Only the
        // first one splits, so `--scene=a=b` has the value `a=b`.
        const std::string_view name = arg.substr(0, equals);
        const OptionEntry* entry = findOption(name);
        if (!entry) {
            result.error = DataError{{}, {}, "unknown option " + quoted(name) + " (see --help)"};
            return result;
        }
        // Only fills in the error; each caller still has to return.
        auto fail = [&](std::string problem) {
            result.error = DataError{{}, std::string(name), std::move(problem)};
        };

        std::string_view value;
        if (entry->valueName.empty()) {
            if (equals != std::string_view::npos) {
                fail("takes no value");
                return result;
            }
        } else {
            // The next argument serves as the value unless it starts with two dashes: `--seed
            // --trace` reports a missing value, while `--run-for -1` reaches parseSeconds and is
            // refused as negative. A value that does start with two dashes needs the equals form.
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size() && args[i + 1].substr(0, 2) != "--") {
                value = args[++i];
            }
            // Catches `--scene=`, an empty argument and a missing one alike. Empty strings in
            // Options mean "not given", so none may come from here.
            if (value.empty()) {
                fail("needs a value (" + std::string(entry->valueName) + ")");
                return result;
            }
            // Tested before the setter runs, so a second value never replaces the first.
            if (!seen.insert(entry->name).second) {
                fail("given twice");
                return result;
            }
        }
        if (std::string problem = entry->apply(result.options, value); !problem.empty()) {
            fail(std::move(problem));
            return result;
        }
    }
    // Waits until the loop is over because the two may come in either order. GameSetup::exitStatus
    // reads the time without a test when a screenshot was asked for, and relies on this.
    const Options& o = result.options;
    if (!o.screenshot.empty() && !o.screenshotAt)
        result.error = DataError{{}, "--screenshot", "needs --screenshot-at SECONDS"};
    else if (o.screenshotAt && o.screenshot.empty())
        result.error = DataError{{}, "--screenshot-at", "needs --screenshot FILE"};
    return result;
}

OptionsResult parseOptions(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // Starting at 1 also makes an argc of 0 an empty list, which gives the defaults.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

std::string helpText() {
    std::string text =
        "Usage: trapride [options]\n"
        "\n"
        "Plays the game in a window, or without one (--headless) for tests and scripted runs.\n"
        "\n"
        "Options:\n";
    // Width of the left column, at least two spaces of it blank. `  --scene NAME` is 14 characters
    // and is padded to 30; `  --ads-interstitial ready|not-ready` is 36, so its description moves
    // to the next line, indented by 30.
    constexpr std::size_t helpColumn = 30;
    for (const OptionEntry& entry : optionTable) {
        std::string left = "  ";
        left += entry.name;
        if (!entry.valueName.empty()) {
            left += ' ';
            left += entry.valueName;
        }
        if (left.size() + 2 > helpColumn)
            left += "\n" + std::string(helpColumn, ' ');
        else
            left.resize(helpColumn, ' ');
        text += left + std::string(entry.help) + "\n";
    }
    // These numbers are typed out and have to follow the exit constants in Options.h.
    text += "\n"
            "An option with a value can also be written --option=value.\n"
            "\n"
            "Exit status: 0 done, 1 anything else, 2 bad arguments, 3 bad data.\n";
    return text;
}

std::string versionText() { return "trapride " TRAPRIDE_VERSION; }

} // namespace tr
