// The boot scene: the splash's fades step once per frame from the first frame on, the next scene
// waits for the splash's minimum time, and the remote switch reaches storage.
#include <gtest/gtest.h>

#include "game/frontend/FadingSplashScreen.h"
#include "game/frontend/ReMote_Constants.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/render/Sprite.h"
#include "platform/services/Services.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

// Storage is opened in the temporary folder, so stored values stay with the test. Members are
// destroyed in reverse order: the engine goes before the library it points to, and the folder goes
// last.
struct BootSceneTest : ::testing::Test {
    test::TempDir dir;
    AssetLibrary lib;
    Engine engine;
    void SetUp() override {
        Log::get().setCapture(true);
        Services::storage().open(dir.path() / "data");
    }
    void TearDown() override {
        Services::remote().parse("{}", "none");
        Log::get().setCapture(false);
    }
    // Takes the entities as comma-separated JSON objects without the surrounding brackets. "Next"
    // stands right after "Boot" in the build list and is the scene both tests expect to arrive in.
    void load(const std::string& bootEntities) {
        dir.write("build.json", R"({"scenes": ["Boot", "Next"], "tags": []})");
        dir.write("scenes/Boot.json", R"({"entities": [)" + bootEntities + "]}");
        dir.write("scenes/Next.json", R"({"entities": [{"name": "Menu"}]})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow("Boot", &err)) << err;
    }
    // The pointer is good while the boot scene is loaded, and the name must belong to an entity
    // that has a sprite.
    Sprite* sprite(const char* name) { return engine.activeScene()->find(name)->get<Sprite>(); }
};

void expectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-5);
    EXPECT_NEAR(c.g, g, 1e-5);
    EXPECT_NEAR(c.b, b, 1e-5);
    EXPECT_NEAR(c.a, a, 1e-5);
}

} // namespace

TEST_F(BootSceneTest, FadesStepOncePerFrameAndTheNextSceneWaitsForTheMinimumTime) {
    load(R"(
        {"name": "Screen1", "components": [{"type": "Sprite", "color": "#ff0000"}]},
        {"name": "Screen2", "components": [{"type": "Sprite", "color": "#0000ff"}]},
        {"name": "Logo", "components": [{"type": "Sprite", "color": "#00ff00"}]},
        {"name": "Splash", "components": [{"type": "FadingSplashScreen", "screen1": "Screen1", "screen2": "Screen2",
                                           "logo": "Logo", "fadeTime": 2, "minWaitTimeBeforeChangeScene": 5}]})");
    Sprite* s1 = sprite("Screen1");
    Sprite* s2 = sprite("Screen2");
    Sprite* logo = sprite("Logo");

    // A frame of 0.5 s out of a fade time of 2 s is 0.25 of the way. The first value is already
    // 0.25 because the fade steps in the very frame it starts, and the repeated 1 checks that it
    // stays at its end.
    const float progress[] = {0.25f, 0.5f, 0.75f, 1.f, 1.f, 1.f};
    for (float p : progress) {
        SCOPED_TRACE(p);
        engine.frame(0.5f);
        // The screens start with each other's colours and fade back to their own.
        expectColor(s1->color, p, 0, 1 - p, 1);
        // The second screen's own colour is blue: at p = 0.25 it is still 0.75 red and 0.25 blue,
        // the mirror image of the first.
        expectColor(s2->color, 1 - p, 0, p, 1);
        // The logo keeps its colour and fades in through alpha alone.
        expectColor(logo->color, 0, 1, 0, p);
    }
    EXPECT_EQ(engine.routines().count(), 2u) << "both fades have ended; the load and the wait go on";

    // The splash started in the first frame, half a second in: it may go at 5.5 s.
    while (engine.time().time < 5.0 - 1e-6) engine.frame(0.5f);
    EXPECT_EQ(engine.activeScene()->name(), "Boot") << "the splash stays its minimum time";
    // The loop stops at 5.0 s, which is 4.5 s after the splash began. This frame reaches 5.5 s and
    // completes the five seconds.
    engine.frame(0.5f);
    EXPECT_EQ(engine.activeScene()->name(), "Next");
}

TEST_F(BootSceneTest, RemoteSwitchIsStoredAfterFiveSecondsThenTheNextSceneLoads) {
    struct Case {
        const char* remote;
        bool scene;
        const char* log;
        int stored;
    };
    // In the last two rows the scene and the remote settings disagree, so the stored number shows
    // which of them was used.
    const Case cases[] = {
        {"{}", true, "isRemote_Enable = True", 1}, // no remote value: the scene's stands
        {R"({"remoteFlag": false})", true, "isRemote_Enable = False", 0}, // the remote value wins
        {R"({"remoteFlag": true})", false, "isRemote_Enable = True", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        // Set before the scene loads, so that the remote value is there from the component's first
        // frame on.
        Services::remote().parse(c.remote, "remote");
        // -1 is neither of the values the switch can store, so finding it later proves that
        // nothing has been written yet.
        Services::storage().set("isRemote_Enable", -1);
        Log::get().clearCaptured();
        load(std::string(
                 R"({"name": "Remote", "components": [{"type": "ReMote_Constants", "remoteKey": "remoteFlag",
                                 "isRemote_Enable": )") +
             (c.scene ? "true" : "false") + "}]}");
        // The engine's clock runs on from one row to the next, so the waiting time is counted from
        // here and not from zero.
        const double started = engine.time().time + 0.5; // it starts in the next frame
        while (engine.time().time < started + 4.5 - 1e-6) engine.frame(0.5f);
        // The loop ends 4.5 s after the start, the last frame before the wait is over.
        EXPECT_FALSE(Log::get().contains(c.log)) << "not before 5 s";
        EXPECT_EQ(Services::storage().get("isRemote_Enable"), -1);
        // This one frame completes the five seconds and has to bring the message, the stored value
        // and the next scene together.
        engine.frame(0.5f);
        EXPECT_TRUE(Log::get().contains(c.log));
        EXPECT_EQ(Services::storage().get("isRemote_Enable", -1), c.stored);
        EXPECT_EQ(engine.activeScene()->name(), "Next");
    }
}
