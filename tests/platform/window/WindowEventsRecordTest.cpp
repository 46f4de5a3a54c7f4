// What a window's events look like in a recording: SDL's own event queue on its dummy video
// driver (a real window without a display), so this runs anywhere. The touch screen's fingers
// are checked here since nothing outside the game can make them under a test display.
#include "platform/window/WindowEvents.h"

#include <gtest/gtest.h>

#include "platform/input/InputRecorder.h"
#include "platform/render/Canvas.h"
#include "platform/services/ScratchDir.h"
#include "platform/ui/PointerRouter.h"

namespace tr {
namespace {

struct WindowEventsRecordTest : ::testing::Test {
    std::unique_ptr<Canvas> canvas;
    Engine engine;
    std::unique_ptr<PointerRouter> router;
    test::ScratchDir dir;
    InputRecorder rec;

    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string error;
        canvas = Canvas::createWindow({"test", 640, 360, false, false, false}, &error);
        ASSERT_NE(canvas, nullptr) << error;
        engine.newScene("Empty");
        router = std::make_unique<PointerRouter>(engine);
        ASSERT_TRUE(rec.open(dir / "window.rec", error)) << error;
        ASSERT_TRUE(rec.start(3, true, error)) << error;
        InputRecorder::setActive(&rec);
    }
    void TearDown() override {
        InputRecorder::setActive(nullptr);
        router.reset();
        canvas.reset();
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        SDL_PushEvent(&ev);
    }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.which = 0;
        ev.button.x = x;
        ev.button.y = y;
        SDL_PushEvent(&ev);
    }
    /// The recorded events, as lines, after the window's events were taken in one frame.
    std::vector<std::string> frame(WindowEvents& events) {
        rec.beginFrame(0.25f, 0.25);
        events.input(engine);
        rec.finish();
        const auto result = InputScript::load(dir / "window.rec");
        std::vector<std::string> lines;
        if (!result.ok()) return {"unreadable: " + result.errors.front().text()};
        for (const InputEvent& e : result.script.events()) lines.push_back(InputRecorder::formatEvent(e));
        return lines;
    }
};

TEST_F(WindowEventsRecordTest, FingersAreNumberedFromZeroInReferencePixels) {
    WindowEvents events(*canvas, *router);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The touch screen's ids are arbitrary; a lifted finger's number goes to the next new one.
    finger(SDL_FINGERDOWN, 987654321987LL, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, -5, 0.75f, 1.f);
    finger(SDL_FINGERUP, 987654321987LL, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 42, 0.f, 0.f);
    finger(SDL_FINGERMOTION, -5, 0.25f, 0.5f);
    EXPECT_EQ(frame(events), (std::vector<std::string>{
                                 "0.25 finger-down 0 640 180",
                                 "0.25 finger-down 1 960 720",
                                 "0.25 finger-up 0 640 180",
                                 "0.25 finger-down 0 0 0",
                                 "0.25 finger-move 1 320 360",
                                 "0.25 quit",
                             }));
}

TEST_F(WindowEventsRecordTest, MouseInWorldMetresAndTheWindowsOwnEvents) {
    WindowEvents events(*canvas, *router);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mouse(SDL_MOUSEBUTTONDOWN, 320, 90);
    mouse(SDL_MOUSEBUTTONUP, 320, 90);
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&ev);
    ev = {};
    ev.type = SDL_QUIT;
    SDL_PushEvent(&ev);
    // Window pixels to drawable pixels is one to one here; the world point is the camera's.
    const glm::vec2 world = router->toWorld({320.f, 90.f});
    const std::string at = InputRecorder::exact(world.x) + " " + InputRecorder::exact(world.y);
    EXPECT_EQ(frame(events), (std::vector<std::string>{
                                 "0.25 pointer-down " + at,
                                 "0.25 pointer-up " + at,
                                 "0.25 focus-lost",
                                 "0.25 quit",
                                 "0.25 quit",
                             }));
    EXPECT_TRUE(engine.quitRequested());
}

} // namespace
} // namespace tr
