#pragma once
// The command line. Tests drive the game through it, so its spelling, meaning and exit statuses
// are a contract (written down in docs/cli.md; helpText() is the same list).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/DataError.h"
#include "platform/services/AdService.h"

namespace tr {

/// Process exit statuses.
inline constexpr int exitDone = 0;
inline constexpr int exitFailure = 1;      ///< anything not covered below
inline constexpr int exitBadArguments = 2; ///< the command line was wrong; the reason is on stderr
inline constexpr int exitBadData = 3; ///< a scene, template or script is wrong; stderr names file and place

enum class InterstitialReadiness { Ready, NotReady };
enum class WindowMode { Default, Fullscreen, Windowed };
/// When the on-screen touch buttons show: always, never, or from the first touch on.
enum class TouchButtons { On, Off, Auto };

std::string_view toString(InterstitialReadiness readiness); ///< "ready", "not-ready"
std::string_view toString(TouchButtons mode);               ///< "on", "off", "auto"

struct Options {
    bool headless = false;
    std::string scene;                        ///< empty: build index 0
    std::optional<double> runFor;             ///< unscaled seconds, >= 0; none: until the player quits
    std::string inputFile;                    ///< empty: no scripted input
    std::string recordFile;                   ///< empty: the run is not recorded
    std::string dataDir;                      ///< empty: the user's data directory for the game
    std::optional<std::uint64_t> seed;        ///< none: the caller picks one
    std::optional<bool> blood;                ///< none: the game's own setting
    std::optional<TouchButtons> touchButtons; ///< none: the stored setting, else auto
    std::optional<InterstitialReadiness> adsInterstitial; ///< none: the ads service decides
    std::optional<RewardedForce> adsRewarded;             ///< none: the ads service decides
    bool logTime = false;
    bool trace = false;
    std::string screenshot;             ///< empty: none; always given with screenshotAt
    std::optional<double> screenshotAt; ///< unscaled seconds, >= 0
    double frameDt = 1.0 / 60.0;        ///< headless frame time in seconds, in (0, 1]
    std::string assetsDir;              ///< empty: the assets the game was built with
    WindowMode windowMode = WindowMode::Default;
    bool check = false;
    bool listScenes = false;
    bool help = false;
    bool version = false;
};

struct OptionsResult {
    Options options;
    /// The first problem: the option is the place ("--seed: ..."); none when the line was good.
    std::optional<DataError> error;
    bool ok() const { return !error; }
};

/// Parses the arguments after the program name. Every option with a value also accepts
/// --option=value. A value option given twice is an error; a flag given twice is harmless.
OptionsResult parseOptions(std::span<const std::string_view> args);
/// Same, from main()'s arguments (argv[0] is skipped).
OptionsResult parseOptions(int argc, const char* const* argv);

/// What --help prints: usage, every option, exit statuses.
std::string helpText();
/// What --version prints: "trapride VERSION".
std::string versionText();

} // namespace tr
