/*
 * Checks the text format of input scripts and the player that hands their events out.
 * InputScript::parse turns a line into an event or a setting, such as the seed, a frame length or
 * the stored progress, and sorts the events by time; load does the same for a file on disk. A bad
 * line adds an error with its file and line number while the good lines around it stay in the
 * script, so ok() has to be asked as well as the events. InputScriptPlayer then moves forward
 * through the sorted events as the clock reaches them.
 */
#include "platform/input/InputScript.h"

#include "platform/services/ScratchDir.h"
#include "support/LogWarnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(InputScriptTest, ParsesEveryActionInTimeOrder) {
    // The lines are out of time order and mixed in style: a \r\n ending, leading spaces, a comment
    // after an event, a path with a space in it, a number written as 1e1, and key names in either
    // case.
    const auto result = InputScript::parse("# win the first level\n"
                                           "\n"
                                           "2.5 key-up Right   # let go\r\n"
                                           "0 key-down right\n"
                                           "  1 click Canvas/Pause Panel/Resume\n"
                                           "1 button-down Jump\n"
                                           "1.25 button-up Jump\n"
                                           "3 pointer-down -1.5 2\n"
                                           "3.5 pointer-move 0.25 1e1\n"
                                           "4 pointer-up 3 -4\n"
                                           "1 key-down F11\n"
                                           "5 key-down escape\n"
                                           "6 finger-down 3 100.5 620\n"
                                           "7 pad-plug\n"
                                           "7 pad-stick -0.75\n"
                                           "7 pad-down leftshoulder\n"
                                           "7 pad-up start\n"
                                           "7 pad-unplug\n",
                                           "level1.txt");
    ASSERT_TRUE(result.ok()) << result.errors.front().text();
    const auto& events = result.script.events();
    std::vector<std::pair<double, std::string_view>> order;
    for (const InputEvent& e : events) order.emplace_back(e.time, toString(e.action));
    // Equal times keep the order of their lines.
    EXPECT_THAT(order, ElementsAre(std::pair(0.0, "key-down"), std::pair(1.0, "click"),
                                   std::pair(1.0, "button-down"), std::pair(1.0, "key-down"),
                                   std::pair(1.25, "button-up"), std::pair(2.5, "key-up"),
                                   std::pair(3.0, "pointer-down"), std::pair(3.5, "pointer-move"),
                                   std::pair(4.0, "pointer-up"), std::pair(5.0, "key-down"),
                                   std::pair(6.0, "finger-down"), std::pair(7.0, "pad-plug"),
                                   std::pair(7.0, "pad-stick"), std::pair(7.0, "pad-down"),
                                   std::pair(7.0, "pad-up"), std::pair(7.0, "pad-unplug")));

    EXPECT_EQ(events[0].key, Key::Right);
    EXPECT_EQ(events[0].line, 4);
    EXPECT_EQ(events[1].name, "Canvas/Pause Panel/Resume");
    EXPECT_EQ(events[2].name, "Jump");
    EXPECT_EQ(events[3].key, Key::F11);
    EXPECT_EQ(events[5].key, Key::Right);
    EXPECT_EQ(events[5].line, 3);
    EXPECT_FLOAT_EQ(events[6].x, -1.5f);
    EXPECT_FLOAT_EQ(events[6].y, 2.f);
    EXPECT_FLOAT_EQ(events[7].y, 10.f);
    EXPECT_EQ(events[9].key, Key::Escape);
    EXPECT_EQ(events[10].finger, 3);
    EXPECT_FLOAT_EQ(events[10].x, 100.5f);
    EXPECT_FLOAT_EQ(events[10].y, 620.f);
    // The lean of the stick is kept in x, and the controller buttons below are kept as words in
    // name.
    EXPECT_FLOAT_EQ(events[12].x, -0.75f);
    EXPECT_EQ(events[13].name, "leftshoulder");
    EXPECT_EQ(events[14].name, "start");
}

TEST(InputScriptTest, BadLinesNameFileLineAndProblem) {
    struct Case {
        std::string line;
        std::string problem;
    };
    // A number must fill its whole word, so "1.5s" fails, and inf and nan are refused too.
    // Coordinates have to fit a float, which ends near 3.4e38, so 1e300 and 2e39 fail. The largest
    // seed is 2^64 - 1, and 18446744073709551616 is one more. Unlike key names, actions and
    // controller buttons must match in case: "Key-Down" and "A" are unknown. A missing word is
    // quoted as '' in the screen message.
    const std::vector<Case> cases = {
        {"soon key-down Left", "'soon' is not a time in seconds"},
        {"-1 key-down Left", "time '-1' is negative"},
        {"inf key-down Left", "'inf' is not a time"},
        {"nan key-down Left", "'nan' is not a time"},
        {"1.5s key-down Left", "'1.5s' is not a time"},
        {"2", "missing action"},
        {"2 jump", "unknown action 'jump'"},
        {"2 Key-Down Left", "unknown action 'Key-Down'"},
        {"2 key-down", "key-down needs a key"},
        {"2 key-up Q",
         "unknown key 'Q' (expected Left, Right, Up, Down, Space, Z, C, Escape, F3, F11, R or Enter)"},
        {"2 key-down Left Right", "unexpected 'Right' after key-down"},
        {"2 click", "click needs the name or path of a button"},
        {"2 button-down   # the name is in a comment", "button-down needs the name"},
        {"2 pointer-down 1", "pointer-down needs X and Y"},
        {"2 pointer-move x 1", "pointer-move X 'x' is not a number"},
        {"2 pointer-up 1 1e300", "pointer-up Y '1e300' is not a number"},
        {"2 pointer-up 1 2 3", "unexpected '3' after pointer-up"},
        {"2 finger-down 100 200", "finger-down needs X and Y in reference pixels"},
        {"2 finger-down -1 100 200", "finger-down needs a finger number from 0 to 1000000"},
        {"2 finger-move one 100 200", "needs a finger number"},
        {"2 finger-up 1 100 2e39", "finger-up Y '2e39' is not a number"},
        {"2 quit now", "unexpected 'now' after quit"},
        {"2 pad-down", "pad-down needs a controller button (a, b, x, y, back, start,"},
        {"2 pad-up A", "unknown controller button 'A'"},
        {"2 pad-stick 1.5",
         "pad-stick needs how far the stick leans, from -1 (left) to 1 (right), not '1.5'"},
        {"2 pad-stick", "pad-stick needs how far"},
        {"2 pad-plug 2", "unexpected '2' after pad-plug"},
        {"2 screen 0 720", "screen needs a width and a height in pixels, each from 1 to 16384, not '0'"},
        {"2 screen 1280", "screen needs a width and a height in pixels, each from 1 to 16384, not ''"},
        {"2 screen 1280.5 720", "screen needs a width and a height"},
        {"seed -1", "seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {"seed 18446744073709551616", "seed needs a whole number"},
        {"seed", "seed needs a whole number"},
        {"frame 1.5", "frame needs its length in seconds, from 0 to 1, not '1.5'"},
        {"frame -0.01", "frame needs its length"},
        {"frame 0.01 0.02", "frame needs its length"},
        {"ads phone", "ads needs window or headless, not 'phone'"},
        {"progress World1HighestLevel", "progress needs KEY=VALUE words"},
        {"progress A=1 B=two",
         "progress needs KEY=VALUE words (a key of letters, digits, '_', '.' and '-', a "
         "whole number), not 'B=two'"},
        {"progress =3", "progress needs KEY=VALUE words"},
        {"progress A=1 A=2", "progress names 'A' twice"},
        {"progress A=99999999999", "progress needs KEY=VALUE words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is the third, between good ones that must survive.
        const auto result =
            InputScript::parse("# header\n0 key-down Left\n" + c.line + "\n9 key-up Left\n", "bad.txt");
        ASSERT_EQ(result.errors.size(), 1u);
        const DataError& error = result.errors[0];
        EXPECT_EQ(error.file, "bad.txt");
        EXPECT_EQ(error.line, 3);
        EXPECT_THAT(error.message, HasSubstr(c.problem));
        EXPECT_EQ(error.text(), "bad.txt:3: " + error.message);
        // The good events at 0 and 9 seconds are still there: the bad line neither adds an event
        // nor stops the reading.
        EXPECT_EQ(result.script.events().size(), 2u);
    }
}

TEST(InputScriptTest, EveryBadLineIsReportedInOrder) {
    const auto result = InputScript::parse("1 fly\n2 key-down Left\n3 key-down\n", "many.txt");
    std::vector<std::string> texts;
    for (const DataError& e : result.errors) texts.push_back(e.text());
    EXPECT_THAT(texts, ElementsAre(HasSubstr("many.txt:1: "), HasSubstr("many.txt:3: ")));
}

TEST(InputScriptTest, LoadNamesTheFile) {
    test::ScratchDir dir;
    const auto missing = InputScript::load(dir / "missing.txt");
    ASSERT_EQ(missing.errors.size(), 1u);
    // Nothing was read, so there is no line to point at: the message is about the whole file.
    EXPECT_EQ(missing.errors[0].text(), (dir / "missing.txt").string() + ": does not exist");

    test::writeFile(dir / "run.txt", "0.5 key-down Up\n0.5 zoom\n");
    const auto loaded = InputScript::load(dir / "run.txt");
    ASSERT_EQ(loaded.errors.size(), 1u);
    // An unknown action is answered with the full list of actions, compared here word for word, so
    // adding an action changes this text.
    EXPECT_EQ(loaded.errors[0].text(), (dir / "run.txt").string() +
                                           ":2: unknown action 'zoom' (expected "
                                           "key-down, key-up, click, button-down, "
                                           "button-up, pointer-down, pointer-move, "
                                           "pointer-up, finger-down, finger-move, "
                                           "finger-up, quit, focus-lost, screen, pad-plug, "
                                           "pad-unplug, pad-down, pad-up or pad-stick)");
    EXPECT_EQ(loaded.script.events().size(), 1u);
}

TEST(InputScriptPlayerTest, HandsOutEachEventOnceWhenItsTimeComes) {
    const auto result =
        InputScript::parse("0 key-down Right\n1 key-down Up\n1 key-up Up\n2.5 key-up Right\n", "p.txt");
    ASSERT_TRUE(result.ok());
    // The player keeps its place between calls, so the checks below depend on their order.
    InputScriptPlayer player(result.script);

    EXPECT_EQ(player.due(0).size(), 1u);
    EXPECT_TRUE(player.due(0).empty());
    EXPECT_TRUE(player.due(0.5).empty());

    // A frame clock that adds up tenths lands a hair below 1.0 and must still see the events at 1.
    double clock = 0;
    // Ten additions of 0.1 give 0.9999999999999999 in a double, so a strict comparison would hold
    // both events back for another frame.
    for (int frame = 0; frame < 10; ++frame) clock += 0.1;
    ASSERT_LT(clock, 1.0);
    const auto atOne = player.due(clock);
    ASSERT_EQ(atOne.size(), 2u);
    EXPECT_EQ(atOne[0].action, InputAction::KeyDown);
    EXPECT_EQ(atOne[1].action, InputAction::KeyUp);

    // The leeway that lets 0.9999999999999999 count as 1 is small: at 2.4 the event at 2.5 is
    // still waiting.
    EXPECT_TRUE(player.due(2.4).empty());
    EXPECT_FALSE(player.finished());
    // A clock that jumps from 2.4 to 10 still gets the event at 2.5; late events are not dropped.
    EXPECT_EQ(player.due(10).size(), 1u);
    EXPECT_TRUE(player.finished());
    // Going back to 0 does not rewind the player.
    EXPECT_TRUE(player.due(0).empty());
}

} // namespace
} // namespace tr

namespace tr {
namespace {

// A run that started from no progress at all says so: the replay must not fall back to whatever
// the data directory holds.
TEST(InputScriptTest, AnEmptyProgressLineIsAnEmptyStore) {
    // The word alone gives a progress map that is present and empty, while a script without the
    // line gives no map at all, so a caller has to tell the two apart with has_value().
    const auto recorded = InputScript::parse("progress\n0 key-down Left\n", "run.rec");
    ASSERT_TRUE(recorded.ok());
    ASSERT_TRUE(recorded.script.progress().has_value());
    EXPECT_TRUE(recorded.script.progress()->empty());
    EXPECT_FALSE(InputScript::parse("0 key-down Left\n", "hand.txt").script.progress().has_value());
}

// A run killed in the middle of a write leaves half a line at the end of its recording: the whole
// lines before it still replay. A hand-written script with the same broken last line is an error,
// and so is a recording's broken line that did end.
TEST(InputScriptTest, ARecordingCutOffMidLineReplaysUpToIt) {
    struct Case {
        const char* text;
        bool ok;
        std::size_t events;
    };
    // All cases are parsed under the same file name, so the name does not decide. The first two
    // have seed and frame lines and a last line without a newline, and that line is forgiven. The
    // third is cut off too but has no such lines; the fourth has them, but its broken line ended
    // in a newline, so both are errors. In the fourth the good line after the broken one is the
    // one event.
    const Case cases[] = {
        {"seed 3\nframe 0.0166\n0 key-down Right\nframe 0.0166\n0.01 key-u", true, 1},
        {"seed 3\nframe 0.0166\n0 key-down Right\nfra", true, 1},
        {"0 key-down Right\n0.01 key-u", false, 1},
        {"seed 3\nframe 0.0166\n0.01 key-u\n0.02 key-down Left\n", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogWarnings log;
        const auto parsed = InputScript::parse(c.text, "run.rec");
        EXPECT_EQ(parsed.ok(), c.ok);
        EXPECT_EQ(parsed.script.events().size(), c.events);
        if (c.ok) {
            // The dropped line is not passed over in silence: one warning names the recording and
            // says it was cut off.
            ASSERT_EQ(log.lines.size(), 1U);
            EXPECT_THAT(log.lines[0], HasSubstr("run.rec:"));
            EXPECT_THAT(log.lines[0], HasSubstr("cut off"));
        } else {
            // Here the fault is already in the errors, so it is not logged as well.
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

} // namespace
} // namespace tr
