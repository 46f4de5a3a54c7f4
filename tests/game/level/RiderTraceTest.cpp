// The designer's trace line: where the rider is, once a second of game time, and only with --trace.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/camera/CameraFollow1.h"
#include "game/level/RiderTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

// Plays a tiny level in a real engine and checks the rider trace by reading back what was logged.
// SetUp turns on capture and tracing, writes the build list and scene to a temporary folder, loads
// the level and sets the torso moving; run() then plays frames of 1/60 s and riderLines() picks
// the trace lines out of the captured log. The log and the camera instance outlive a test, so
// SetUp prepares them before the scene loads and TearDown switches tracing and capture off and
// restores the sink.
struct RiderTraceTest : ::testing::Test {
    test::TempDir dir;
    AssetLibrary lib;
    Engine engine;
    Log::Sink previousSink;
    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        Log::get().setTracing(true);
        CameraFollow1::instance.reset();
        PhysicsSystem::install(engine);
        // The rider's part slides right at 3 m/s on a frictionless floor; the camera follows it.
        dir.write("build.json", R"({"scenes": ["World1_Level1"], "tags": ["Player"]})");
        // With no gravity and no drag the torso keeps its height and speed. The tagged root stands
        // far off at x = -50, so a traced x shows which of the two was used.
        dir.write("scenes/World1_Level1.json", R"({"physics": {"gravity": [0, 0]}, "entities": [
            {"name": "Trace", "components": [{"type": "RiderTrace"}]},
            {"name": "SegwayGuy", "tag": "Player", "position": [-50, 0]},
            {"name": "Torso", "position": [0, 2], "components": [{"type": "Body", "linearDrag": 0},
                {"type": "CircleCollider", "radius": 0.3}]},
            {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"},
                {"type": "CameraFollow1", "target": "Torso"}]}]})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow("World1_Level1", &err)) << err;
        engine.activeScene()->find("Torso")->get<Body>()->setVelocity({3.f, 0.f});
    }
    void TearDown() override {
        Log::get().setTracing(false);
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
    }
    void run(float seconds) {
        // The added half rounds to whole frames, as the bare conversion would cut 179.99 down to
        // 179; 3 s gives 180.
        for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) engine.frame(1.f / 60.f);
    }
    std::vector<std::string> riderLines() const {
        std::vector<std::string> out;
        for (const std::string& l : Log::get().captured())
            if (l.rfind("trace rider ", 0) == 0) out.push_back(l);
        return out;
    }
};

} // namespace

TEST_F(RiderTraceTest, OneLinePerSecondOfGameTimeWithWhereTheCameraTargetIs) {
    run(3.f);
    auto lines = riderLines();
    ASSERT_EQ(lines.size(), 3u) << "at 1, 2 and 3 s";
    float last = -1e9f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = 0, y = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "trace rider %f %f", &x, &y), 2) << lines[i];
        // Expected x is 3, 6 and 9; the tolerance of 0.2 is four frames of travel at 0.05 a frame.
        EXPECT_NEAR(x, 3.f * float(i + 1), 0.2f) << "the torso the camera follows, not the rider's root";
        EXPECT_NEAR(y, 2.f, 0.01f);
        EXPECT_GT(x, last);
        last = x;
    }

    engine.setTimeScale(0.f); // paused: no game time passes, no lines
    run(2.f);
    EXPECT_EQ(riderLines().size(), 3u);
    engine.setTimeScale(1.f);
    run(1.f);
    EXPECT_EQ(riderLines().size(), 4u);

    // Without a camera the rider's root stands in.
    engine.activeScene()->find("Main Camera")->destroy();
    run(1.f);
    ASSERT_EQ(riderLines().size(), 5u);
    EXPECT_EQ(riderLines().back(), "trace rider -50.00 0.00");
}

TEST_F(RiderTraceTest, NothingWithoutTracing) {
    // Capture stays on, so an empty list means that no line was logged, not that none was kept.
    Log::get().setTracing(false);
    run(3.f);
    EXPECT_TRUE(riderLines().empty());
}
