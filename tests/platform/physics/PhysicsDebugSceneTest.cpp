// The physics debug scene loads from the shipped assets and behaves: the stack stands, the chain
// hangs, the cart rolls down the slope and the zone logs what falls through it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

using namespace tr;

// The log is shared by the whole process, so this test, which has no fixture, silences it and puts
// it back itself; capture keeps the lines for the checks.
TEST(PhysicsDebugScene, LoadsAndRuns) {
    auto previous = Log::get().setSink([](Log::Level, const std::string&) {});
    Log::get().setCapture(true);
    {
        // Declared before the engine, so it is destroyed after it: the engine is handed a pointer
        // to it.
        AssetLibrary lib;
        DataErrors errors;
        ASSERT_TRUE(lib.open(TRAPRIDE_ASSETS_DIR, errors));
        Engine engine;
        engine.setAssets(&lib);
        PhysicsSystem::install(engine);
        // Built by hand first, which gives access to the list of data errors; the run below uses
        // the scene the engine loads itself.
        Scene& check = engine.newScene("PhysicsDebug");
        ASSERT_TRUE(lib.buildScene(check, errors)) << errors[0].text();
        EXPECT_FALSE(check.ext<PhysicsWorld>().layersCollide(10, 10)) << "its physics section was read";

        std::string error;
        ASSERT_TRUE(engine.loadSceneNow("PhysicsDebug", &error)) << error;
        Scene& scene = *engine.activeScene();
        const float cartStart = scene.find("Cart/Chassis")->position().x;
        // Five seconds of simulated time, in steps of 0.02 s.
        for (int i = 0; i < 250; ++i) engine.frame(0.02f);

        EXPECT_EQ(Log::get().count("trigger enter Dropper"), 1);
        EXPECT_EQ(Log::get().count("trigger exit Dropper"), 1);
        // The resting height is the ground's top at -3 plus 0.25 from there to the Dropper's
        // centre.
        EXPECT_NEAR(scene.find("Dropper")->position().y, -3.f + 0.25f, 0.05f)
            << "on the ground below the zone";
        EXPECT_NEAR(scene.find("Boxes/Box3")->position().y, 2.4f, 0.05f) << "the stack still stands";
        Entity* weight = scene.find("Chain/Weight");
        EXPECT_LT(weight->position().y, 6.f - 2.f) << "the chain hangs down";
        EXPECT_TRUE(weight->get<HingeJoint>()->connected());
        EXPECT_GT(scene.find("Cart/Chassis")->position().x, cartStart + 5.f)
            << "the cart rolled down the slope";
        // Capture has been on since the start, so this covers both builds of the scene as well as
        // the run.
        for (auto& line : Log::get().captured()) EXPECT_EQ(line.find("physics:"), std::string::npos) << line;
    }
    Log::get().setCapture(false);
    Log::get().setSink(previous);
}
