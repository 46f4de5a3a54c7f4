/*
 * Checks that what InputRecorder writes, InputScript reads back as the same run. Single events go
 * through formatEvent and the parser and are compared with ==, because a rounded time could land
 * an event in another frame. A whole recording follows a fixed order: open, the progress, start
 * with the seed and the ad mode, then beginFrame, record and endFrame for each frame, and finish
 * at the end. The last tests look at what is left on disk when a run never starts, and at the
 * errors for a path that cannot be written.
 */
#include "platform/input/InputRecorder.h"

#include "platform/services/ScratchDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tr {
namespace {

using ::testing::HasSubstr;

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fields not set here keep their defaults, and the round trip below compares several of those as
// well.
InputEvent make(InputAction action, double time) {
    InputEvent e;
    e.action = action;
    e.time = time;
    return e;
}

// Every kind of event written as a recording writes it reads back as the very same event: times
// and coordinates to the last bit, since a replay meets them on its own clock.
TEST(InputRecorderTest, EveryEventKindReadsBackExactly) {
    // Times never fall along this list, since the parser sorts events by time and the comparison
    // goes index by index.
    std::vector<InputEvent> events;
    const double t = 1.0 / 3.0 + 1e-13; // needs all 17 digits
    for (InputAction a : {InputAction::KeyDown, InputAction::KeyUp}) {
        InputEvent e = make(a, t);
        e.key = Key::F11;
        events.push_back(e);
    }
    for (InputAction a : {InputAction::Click, InputAction::ButtonDown, InputAction::ButtonUp}) {
        InputEvent e = make(a, t + 1);
        // The space inside the name has to survive a format that separates its words with spaces.
        e.name = "Canvas/Pause Panel/Btn_Resume";
        events.push_back(e);
    }
    for (InputAction a : {InputAction::PointerDown, InputAction::PointerMove, InputAction::PointerUp,
                          InputAction::FingerDown, InputAction::FingerMove, InputAction::FingerUp}) {
        InputEvent e = make(a, t + 2);
        e.x = -0.1f;
        // The next float above 1234.5 differs only in its last bit, so a number printed with too
        // few digits would read back as 1234.5.
        e.y = std::nextafter(1234.5f, 2000.f);
        e.finger = 1000000;
        events.push_back(e);
    }
    events.push_back(make(InputAction::Quit, 7));
    events.push_back(make(InputAction::FocusLost, 7));
    InputEvent screen = make(InputAction::Screen, 8);
    screen.width = 16384;
    screen.height = 1;
    events.push_back(screen);

    std::string text;
    for (const InputEvent& e : events) text += InputRecorder::formatEvent(e) + "\n";
    const auto result = InputScript::parse(text, "rec.txt");
    ASSERT_TRUE(result.ok()) << result.errors.front().text();
    const auto& back = result.script.events();
    ASSERT_EQ(back.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(std::string(toString(events[i].action)));
        EXPECT_EQ(back[i].action, events[i].action);
        EXPECT_EQ(back[i].time, events[i].time);
        EXPECT_EQ(back[i].key, events[i].key);
        EXPECT_EQ(back[i].name, events[i].name);
        EXPECT_EQ(back[i].width, events[i].width);
        EXPECT_EQ(back[i].height, events[i].height);
        // Relies on the order of the enum: the pointer and finger actions lie together between
        // these two, and of the events in this list only they are given a position.
        const bool pointer =
            events[i].action >= InputAction::PointerDown && events[i].action <= InputAction::FingerUp;
        if (pointer) {
            EXPECT_EQ(back[i].x, events[i].x);
            EXPECT_EQ(back[i].y, events[i].y);
        }
        if (events[i].action >= InputAction::FingerDown && events[i].action <= InputAction::FingerUp) {
            EXPECT_EQ(back[i].finger, events[i].finger);
        }
    }
}

TEST(InputRecorderTest, ExactNumbersAreShortWhereTheyCanBe) {
    EXPECT_EQ(InputRecorder::exact(0.5), "0.5");
    // These are enough digits for the float, not for the double it widens to, and they still read
    // back as the same float.
    EXPECT_EQ(InputRecorder::exact(1.0f / 60.0f), "0.016666668");
    // No exponent where the digits before the point can say it.
    EXPECT_EQ(InputRecorder::exact(640.0f), "640");
    EXPECT_EQ(InputRecorder::exact(123456789.0), "123456789");
    EXPECT_EQ(InputRecorder::exact(-1280.5), "-1280.5");
    for (float f : {1.0f / 60.0f, 0.1f, 3e-7f, 0.099999994f, 1.0f, 16777217.0f, -3.4e38f})
        EXPECT_EQ(static_cast<float>(std::stod(InputRecorder::exact(f))), f);
    for (double d : {1.0 / 3.0, 1e300, 12345.678901234567, -0.0})
        EXPECT_EQ(std::stod(InputRecorder::exact(d)), d);
}

// A whole recording: the seed, the ad mode, each frame's length in order and the events between,
// and the end of the run.
TEST(InputRecorderTest, RecordingReplaysItsSeedFramesAndEvents) {
    test::ScratchDir dir;
    const auto file = dir / "run.rec";
    {
        std::ofstream(file) << "an older recording\n";
        InputRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(file, error)) << error;
        // Until the run starts the old file stays as it was.
        EXPECT_EQ(readText(file), "an older recording\n");
        // The last key has spaces in it, which separate the words of a progress line, so it could
        // not be read back.
        rec.setProgress({{"World1HighestLevel", 3}, {"Bike_Track1_BestMs", -1}, {"not a key", 1}});
        // The seed is 2^64 - 1, the largest the reader takes.
        ASSERT_TRUE(rec.start(18446744073709551615ull, true, error)) << error;
        double now = 0;
        for (float dt : {0.016f, 0.0171f, 0.1f}) {
            // Summed in double from the float lengths, in the same order as the expected times
            // further down; adding in another order could change the last bit.
            now += double(dt);
            rec.beginFrame(dt, now);
            InputEvent e = make(InputAction::KeyDown, 999); // the frame's time wins
            e.key = Key::Right;
            rec.record(e);
            rec.endFrame();
        }
        // Ends the recording with a quit event at the last frame's time, so three key presses give
        // four events.
        rec.finish();
    }
    const auto result = InputScript::load(file);
    ASSERT_TRUE(result.ok()) << result.errors.front().text();
    EXPECT_EQ(result.script.seed(), std::optional<std::uint64_t>(18446744073709551615ull));
    EXPECT_EQ(result.script.adsWindowed(), std::optional<bool>(true));
    // A key the reader could not take back is left out (with a warning), not written broken.
    const std::map<std::string, int> progress{{"Bike_Track1_BestMs", -1}, {"World1HighestLevel", 3}};
    EXPECT_EQ(result.script.progress(), std::optional(progress));
    EXPECT_THAT(result.script.frameTimes(), ::testing::ElementsAre(0.016f, 0.0171f, 0.1f));
    const auto& ev = result.script.events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].time, double(0.016f));
    EXPECT_EQ(ev[2].time, double(0.016f) + double(0.0171f) + double(0.1f));
    EXPECT_EQ(ev[3].action, InputAction::Quit);
    EXPECT_EQ(ev[3].time, ev[2].time);
    // Only the recording is left: no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(InputRecorderTest, ARunThatNeverStartsLeavesNothing) {
    test::ScratchDir dir;
    {
        InputRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(dir / "run.rec", error)) << error;
    }
    // open() succeeded, so anything it put in the folder has to be gone once the recorder is
    // destroyed.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(InputRecorderTest, APlaceThatCannotBeWrittenIsRefused) {
    test::ScratchDir dir;
    InputRecorder rec;
    std::string error;
    EXPECT_FALSE(rec.open(dir.path(), error));
    EXPECT_THAT(error, HasSubstr("is a directory"));
    // A missing folder is not created on the way: open() fails and passes on the system's own
    // reason.
    EXPECT_FALSE(rec.open(dir / "missing" / "run.rec", error));
    EXPECT_THAT(error, HasSubstr("cannot write"));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
}

} // namespace
} // namespace tr
