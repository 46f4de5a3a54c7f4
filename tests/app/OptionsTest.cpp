/*
 * Checks the command line parser through two tables: good command lines, each with a function that
 * examines the resulting options, and bad ones, each with the start of the reason expected. Two
 * more tests cover the argc/argv form and hold the written documentation to the current help text.
 */
#include "app/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

namespace tr {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Takes the arguments without a program name, so the first element is already an option.
OptionsResult parse(const std::vector<std::string_view>& args) { return parseOptions(args); }

// The first row pins the defaults; each later row looks only at the options it sets itself.
TEST(OptionsTest, GoodCommandLines) {
    struct Case {
        std::vector<std::string_view> args;
        std::function<void(const Options&)> check;
    };
    const std::vector<Case> cases = {
        {{},
         [](const Options& o) {
             // An empty command line is valid.
             EXPECT_FALSE(o.headless);
             EXPECT_TRUE(o.scene.empty());
             EXPECT_FALSE(o.runFor);
             EXPECT_FALSE(o.seed);
             EXPECT_FALSE(o.blood);
             EXPECT_FALSE(o.adsInterstitial);
             EXPECT_FALSE(o.adsRewarded);
             EXPECT_DOUBLE_EQ(o.frameDt, 1.0 / 60.0);
             EXPECT_EQ(o.windowMode, WindowMode::Default);
         }},
        {{"--headless", "--scene", "Level 2", "--run-for", "12.5", "--input", "win.txt", "--data-dir",
          "saves"},
         [](const Options& o) {
             // A value may be the next argument, taken whole, so a scene name can hold a space.
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.scene, "Level 2");
             EXPECT_EQ(o.runFor, 12.5);
             EXPECT_EQ(o.inputFile, "win.txt");
             EXPECT_EQ(o.dataDir, "saves");
         }},
        {{"--scene=Menu", "--run-for=0", "--seed=18446744073709551615", "--frame-dt=1", "--assets=a=b"},
         [](const Options& o) {
             // The one-argument form with '='. The values sit on the edges that are still allowed:
             // a run time of 0, a frame time of 1 and the largest 64-bit seed, 2^64 - 1.
             EXPECT_EQ(o.scene, "Menu");
             EXPECT_EQ(o.runFor, 0.0);
             EXPECT_EQ(o.seed, std::numeric_limits<std::uint64_t>::max());
             EXPECT_EQ(o.frameDt, 1.0);
             EXPECT_EQ(o.assetsDir, "a=b"); // only the first '=' splits
         }},
        {{"--blood", "off", "--ads-interstitial", "not-ready", "--ads-rewarded", "skipped", "--frame-dt",
          "0.02"},
         [](const Options& o) {
             EXPECT_EQ(o.blood, false);
             EXPECT_EQ(o.adsInterstitial, InterstitialReadiness::NotReady);
             EXPECT_EQ(o.adsRewarded, RewardedForce::Skipped);
             // Compared exactly, so the number must be read as a double: 0.02 rounded to float
             // would differ.
             EXPECT_EQ(o.frameDt, 0.02);
         }},
        {{"--blood=on", "--ads-interstitial=ready", "--ads-rewarded=not-ready", "--seed", "0"},
         [](const Options& o) {
             EXPECT_EQ(o.blood, true);
             EXPECT_EQ(o.adsInterstitial, InterstitialReadiness::Ready);
             EXPECT_EQ(o.adsRewarded, RewardedForce::NotReady);
             // Zero is a seed like any other, not an error.
             EXPECT_EQ(o.seed, 0u);
         }},
        {{"--ads-rewarded", "failed", "--screenshot", "shot.png", "--screenshot-at", "3", "--fullscreen"},
         [](const Options& o) {
             // The two screenshot options come together here because either one alone is refused,
             // as the bad command lines show.
             EXPECT_EQ(o.adsRewarded, RewardedForce::Failed);
             EXPECT_EQ(o.screenshot, "shot.png");
             EXPECT_EQ(o.screenshotAt, 3.0);
             EXPECT_EQ(o.windowMode, WindowMode::Fullscreen);
         }},
        {{"--windowed", "--windowed", "--log-time", "--trace", "--check", "--list-scenes", "--help",
          "--version"},
         [](const Options& o) {
             // Repeating --windowed is no error, unlike --scene given twice or --windowed next to
             // --fullscreen.
             EXPECT_EQ(o.windowMode, WindowMode::Windowed);
             EXPECT_TRUE(o.logTime && o.trace && o.check && o.listScenes && o.help && o.version);
         }},
    };
    for (const Case& c : cases) {
        // The rows have no names, so a failure shows the arguments instead.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const OptionsResult result = parse(c.args);
        // Leaves the test at the first refused row, so the rows after it are not run.
        ASSERT_TRUE(result.ok()) << result.error->text();
        c.check(result.options);
    }
}

TEST(OptionsTest, BadCommandLinesGiveOneLineReason) {
    struct Case {
        std::vector<std::string_view> args;
        // Only the start of the message: more words may follow on the same line.
        std::string reason;
    };
    // An option is not swallowed as a value ("--scene --headless"), yet "-1" after --run-for is
    // read as a value and refused for its sign. The seed 18446744073709551616 is 2^64, one past
    // the largest. NaN fails every comparison, so a range check for --frame-dt has to refuse it
    // rather than look for values outside. In a conflict the option given later is named first,
    // and good options before a bad one do not hide it.
    const std::vector<Case> cases = {
        {{"--jump"}, "unknown option '--jump'"},
        {{"--jump=3"}, "unknown option '--jump'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--"}, "unknown option '--'"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--scene"}, "--scene: needs a value (NAME)"},
        {{"--scene="}, "--scene: needs a value (NAME)"},
        {{"--scene", "--headless"}, "--scene: needs a value (NAME)"},
        {{"--scene", "A", "--scene", "B"}, "--scene: given twice"},
        {{"--headless=yes"}, "--headless: takes no value"},
        {{"--run-for", "ten"}, "--run-for: 'ten' is not a number of seconds"},
        {{"--run-for", "10s"}, "--run-for: '10s' is not a number of seconds"},
        {{"--run-for", "-1"}, "--run-for: '-1' is negative"},
        {{"--run-for", "inf"}, "--run-for: 'inf' is not a finite number"},
        {{"--run-for", "nan"}, "--run-for: 'nan' is not a finite number"},
        {{"--screenshot-at=-0.5", "--screenshot=a.png"}, "--screenshot-at: '-0.5' is negative"},
        {{"--frame-dt", "0"}, "--frame-dt: '0' is not in (0, 1]"},
        {{"--frame-dt", "1.5"}, "--frame-dt: '1.5' is not in (0, 1]"},
        {{"--frame-dt", "-0.01"}, "--frame-dt: '-0.01' is not in (0, 1]"},
        {{"--frame-dt", "nan"}, "--frame-dt: 'nan' is not in (0, 1]"},
        {{"--frame-dt", "fast"}, "--frame-dt: 'fast' is not a number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--seed", "1.5"}, "--seed: '1.5' is not a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number"},
        {{"--blood", "maybe"}, "--blood: 'maybe' is not one of on, off"},
        {{"--ads-interstitial", "soon"}, "--ads-interstitial: 'soon' is not one of ready, not-ready"},
        {{"--ads-rewarded", "yes"},
         "--ads-rewarded: 'yes' is not one of finished, skipped, failed, not-ready"},
        {{"--fullscreen", "--windowed"}, "--windowed: conflicts with --fullscreen"},
        {{"--windowed", "--fullscreen"}, "--fullscreen: conflicts with --windowed"},
        {{"--screenshot", "a.png"}, "--screenshot: needs --screenshot-at"},
        {{"--screenshot-at", "2"}, "--screenshot-at: needs --screenshot"},
        {{"--headless", "--run-for", "5", "--bogus"}, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const OptionsResult result = parse(c.args);
        EXPECT_FALSE(result.ok());
        // Must hold before the lines below read through error.
        ASSERT_TRUE(result.error);
        EXPECT_THAT(result.error->text(), StartsWith(c.reason));
        // StartsWith alone would not notice a second line.
        EXPECT_EQ(result.error->text().find('\n'), std::string::npos);
    }
}

// The count of 4 includes the program name. Were it parsed too, "trapride" would be refused as an
// unexpected argument, like "level1" above.
TEST(OptionsTest, ArgvFormSkipsTheProgramName) {
    const char* argv[] = {"trapride", "--headless", "--seed", "7"};
    const OptionsResult result = parseOptions(4, argv);
    ASSERT_TRUE(result.ok()) << result.error->text();
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.seed, 7u);
}

// Looks for the whole help text inside the document beside the assets directory, so a change to
// the help fails here until the document has it too.
TEST(OptionsTest, DocsShowTheCurrentHelp) {
    std::ifstream in(std::string(TRAPRIDE_ASSETS_DIR) + "/../docs/cli.md");
    ASSERT_TRUE(in.is_open());
    // Braces keep this from being read as a function declaration; the iterator made without a
    // stream marks the end of the file.
    const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_THAT(doc, HasSubstr(helpText())) << "paste the output of trapride --help into docs/cli.md";
}

} // namespace
} // namespace tr
