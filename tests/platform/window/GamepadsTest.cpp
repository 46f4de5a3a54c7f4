// Game controllers on SDL's virtual joystick: buttons and the stick reach the game as the keys
// they stand for, and a controller pulled out lets go of what it held.
#include "platform/window/Gamepads.h"

#include "platform/input/InputRecorder.h"
#include "platform/services/ScratchDir.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

// A test acts through button() or stick(): both change the virtual pad's state and then pump one
// frame, so input already shows the result when they return. joy is the test's own handle for
// setting that state; pads hears of the controller only through SDL's events.
struct GamepadsTest : ::testing::Test {
    Gamepads pads;
    Input input;
    int device = -1;
    SDL_Joystick* joy = nullptr;

    void SetUp() override {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joy = SDL_JoystickOpen(device);
        ASSERT_NE(joy, nullptr) << SDL_GetError();
        // Attaching only queues SDL's device event. pads is handed it here, so the count can't be
        // checked earlier.
        pump();
        ASSERT_EQ(pads.count(), 1) << "the plugged-in controller was opened";
    }
    void TearDown() override {
        // A test that pulled the controller out has set joy to null and device to -1, so neither
        // is released twice. The last pump drains the removal event, since SDL's queue outlives
        // the fixture.
        if (joy) SDL_JoystickClose(joy);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pump();
    }
    /// One frame: what the pad did since the last one.
    void pump() {
        // Starting the frame first drops the previous frame's keyDown and keyUp, so an edge made
        // by the events below lasts until the next pump.
        input.beginFrame();
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) pads.handle(ev, input);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0);
        pump();
    }
    void stick(float x) {
        // Scales -1..1 to SDL's signed 16-bit axis: 0.4 becomes 13106. A lean beyond 1 would not
        // fit.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x * 32767.f));
        pump();
    }
};

TEST_F(GamepadsTest, ButtonsPressTheKeysTheyStandFor) {
    const std::pair<SDL_GameControllerButton, Key> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Space},         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Z},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::C}, {SDL_CONTROLLER_BUTTON_START, Key::Escape},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},      {SDL_CONTROLLER_BUTTON_B, Key::Enter},
        {SDL_CONTROLLER_BUTTON_BACK, Key::R}};
    for (auto [b, k] : cases) {
        SCOPED_TRACE(std::string(toString(k)));
        button(b, true);
        EXPECT_TRUE(input.keyDown(k));
        EXPECT_TRUE(input.key(k));
        // Nothing changed on the pad, so this frame must clear the press edge but keep the key
        // held.
        pump();
        EXPECT_TRUE(input.key(k)) << "held while the button is";
        EXPECT_FALSE(input.keyDown(k));
        button(b, false);
        EXPECT_TRUE(input.keyUp(k));
        EXPECT_FALSE(input.key(k));
    }
}

// A recorded run replays a pad's play as the keys it pressed, at the frames it pressed them.
TEST_F(GamepadsTest, ARecordingHoldsThePadAsTheKeysItPressed) {
    test::ScratchDir dir;
    InputRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(dir / "pad.rec", error)) << error;
    ASSERT_TRUE(rec.start(1, false, error)) << error;
    InputRecorder::setActive(&rec);
    // The action pumps between beginFrame and endFrame, so its key change is recorded at this
    // frame's time: the press made at 1.0 comes out as "1 key-down Right".
    auto frame = [&](double now, auto&& act) {
        rec.beginFrame(0.5f, now);
        act();
        rec.endFrame();
    };
    frame(0.5, [&] { button(SDL_CONTROLLER_BUTTON_A, true); });
    frame(1.0, [&] { stick(0.9f); });
    frame(1.5, [&] { button(SDL_CONTROLLER_BUTTON_A, false); });
    frame(2.0, [&] { stick(0.f); });
    // Finishing adds the closing "2 quit", which no step here asks for, and must come before the
    // file is loaded.
    rec.finish();
    // The active recorder is a pointer to the local rec, so it is cleared before rec goes away.
    InputRecorder::setActive(nullptr);

    const auto result = InputScript::load(dir / "pad.rec");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    std::vector<std::string> lines;
    for (const InputEvent& e : result.script.events()) lines.push_back(InputRecorder::formatEvent(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"0.5 key-down Space", "1 key-down Right", "1.5 key-up Space",
                                               "2 key-up Right", "2 quit"}));
}

TEST_F(GamepadsTest, TheStickDrivesWithoutFlickeringNearItsThreshold) {
    stick(0.4f);
    EXPECT_FALSE(input.key(Key::Right)) << "a small lean does nothing";
    stick(0.8f);
    EXPECT_TRUE(input.keyDown(Key::Right));
    // The same 0.4 that pressed nothing from rest must now keep the key. The press point therefore
    // lies between 0.4 and 0.8 and the release point between 0.1 and 0.4.
    stick(0.4f);
    EXPECT_TRUE(input.key(Key::Right)) << "still past the release point";
    stick(0.1f);
    EXPECT_TRUE(input.keyUp(Key::Right));
    stick(-0.9f);
    EXPECT_TRUE(input.key(Key::Left));
    EXPECT_FALSE(input.key(Key::Right));
    // No centred reading comes between -0.9 and 0.9, so one frame has to release Left as well as
    // press Right.
    stick(0.9f);
    EXPECT_FALSE(input.key(Key::Left)) << "straight across lets go of the other side";
    EXPECT_TRUE(input.key(Key::Right));
}

TEST_F(GamepadsTest, PullingTheControllerOutLetsGoOfWhatItHeld) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    stick(1.f);
    ASSERT_TRUE(input.key(Key::Space));
    ASSERT_TRUE(input.key(Key::Right));
    SDL_JoystickClose(joy);
    // Cleared here, as device is below, so that TearDown doesn't close or detach them again.
    joy = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    // The test never lifts the button or centres the stick, so the keys must be let go because of
    // the removal alone.
    pump();
    EXPECT_EQ(pads.count(), 0);
    EXPECT_FALSE(input.key(Key::Space));
    EXPECT_FALSE(input.key(Key::Right));
    // Plugged in again while playing: it works at once.
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0);
    joy = SDL_JoystickOpen(device);
    pump();
    EXPECT_EQ(pads.count(), 1);
    button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(input.keyDown(Key::Escape));
}

} // namespace
} // namespace tr
