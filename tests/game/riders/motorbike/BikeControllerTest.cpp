// The motorbike on its real template and real Box2D: braking by drag, the ramped motor's limits,
// the throttle in the air, the engine sound against the back tire's speed, and the model kept or
// put in place from the stored choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/level/GameManager.h"
#include "game/level/Victory_Trigger.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/motorbike/BikeController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

struct BikeRig : ::testing::Test {
    static constexpr float kFrame = 0.02f;
    // The frame's middle when both tires rest on the ground (axles 0.2 below it, radius 0.5).
    static constexpr float kRestHeight = 0.7f;

    Engine engine;
    AssetLibrary assets;
    test::TempDir data;
    Scene* scene = nullptr;
    Entity* bike = nullptr;
    Log::Sink previousSink;

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        ASSERT_TRUE(Services::storage().open(data.path()));
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        DataErrors errors;
        ASSERT_TRUE(assets.open(TRAPRIDE_ASSETS_DIR, errors));
        engine.setAssets(&assets);
        PhysicsSystem::install(engine);
    }
    void TearDown() override {
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
    }

    void build(float height = kRestHeight, bool gravity = true) {
        scene = &engine.newScene("Rig");
        if (!gravity) scene->ext<PhysicsWorld>().setGravity({0.f, 0.f});
        Entity* ground = scene->createEntity("Ground");
        ground->setLayer(9);
        ground->setPosition({0.f, -0.5f, 0.f});
        ground->add<BoxCollider>()->setSize({400.f, 1.f});
        bike = engine.instantiate(engine.loadTemplate("Player/Bike1"), {0.f, height, 0.f});
        ASSERT_NE(bike, nullptr);
        frames(1);
    }
    /// A rig like build()'s with any model placed, its layers set as a track sets them: rider and
    /// bike pass through each other, as the bigger tires of some models need.
    void place(const std::string& model, float height, bool gravity) {
        scene = &engine.newScene("Rig");
        auto& physics = scene->ext<PhysicsWorld>();
        if (!gravity) physics.setGravity({0.f, 0.f});
        for (auto [a, b] : {std::pair{8, 8}, std::pair{10, 10}, std::pair{8, 10}})
            physics.setLayerCollision(a, b, false);
        Entity* ground = scene->createEntity("Ground");
        ground->setLayer(9);
        ground->setPosition({0.f, -0.5f, 0.f});
        ground->add<BoxCollider>()->setSize({400.f, 1.f});
        bike = engine.instantiate(engine.loadTemplate(model), {0.f, height, 0.f});
        ASSERT_NE(bike, nullptr);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    BikeController& bc() const { return *bike->get<BikeController>(); }
    Body& frame() const { return *bc().bikeBody; }
    HingeJoint& pider() const { return *bc().pider; }
    Body& backTire() const { return *bc().backTire->entity()->get<Body>(); }
    bool grounded() const { return bc().groundChecker->isOnGroundCheck(); }
    SoundSource& source() const { return *bike->get<SoundSource>(); }
    std::vector<Body*> bodies() const {
        std::vector<Body*> out;
        bike->getAllInChildren<Body>(out);
        return out;
    }
    void launch(glm::vec2 v) {
        for (Body* b : bodies()) b->setVelocity(v);
    }
};

} // namespace

TEST_F(BikeRig, BrakeRaisesTheDragWhileHeldOnTheGroundAndDropsItOnReleaseOrInTheAir) {
    build();
    frames(10);
    ASSERT_TRUE(grounded());
    bc().doBrake();
    frames(100); // two seconds
    EXPECT_NEAR(frame().linearDrag(), 20.f, 0.25f);
    EXPECT_TRUE(bc().brakeOn);
    bc().stopBrake();
    frames(1);
    EXPECT_EQ(frame().linearDrag(), 0.f) << "released";
    EXPECT_FALSE(bc().brakeOn);

    bc().doBrake();
    frames(25);
    ASSERT_GT(frame().linearDrag(), 4.f);
    launch({0.f, 12.f});
    // The sensor learns of the take-off after the step; the very next step drops the drag.
    int airborne = 0;
    for (int i = 0; i < 20; ++i) {
        const bool wasInAir = !grounded();
        frames(1);
        if (wasInAir) {
            ++airborne;
            EXPECT_EQ(frame().linearDrag(), 0.f) << "in the air, frame " << i;
        }
    }
    EXPECT_GT(airborne, 5) << "the launch left the ground";
}

TEST_F(BikeRig, MotorSpeedRampsUpToItsLimitAndWindsDownToZero) {
    build();
    frames(10);
    bc().doAccelerate();
    float highest = 0.f;
    for (int i = 0; i < 50; ++i) { // one second: 800 per second would pass 400 halfway
        frames(1);
        highest = std::max(highest, pider().motorSpeed());
        ASSERT_LE(pider().motorSpeed(), 400.f);
    }
    EXPECT_FLOAT_EQ(highest, 400.f);
    EXPECT_TRUE(bc().playerStarted);
    EXPECT_TRUE(pider().useMotor());

    bc().stopAccelerate();
    frames(50);
    EXPECT_NEAR(pider().motorSpeed(), 300.f, 1.f) << "100 per second down";
    EXPECT_FALSE(pider().useMotor());
    for (int i = 0; i < 300; ++i) {
        frames(1);
        ASSERT_GE(pider().motorSpeed(), 0.f);
    }
    EXPECT_EQ(pider().motorSpeed(), 0.f);
}

TEST_F(BikeRig, InTheAirTheThrottleWindsTheMotorDown) {
    build(30.f, false);
    ASSERT_FALSE(grounded());
    pider().setMotorSpeed(300.f);
    const float spin = backTire().angularVelocity();
    bc().doAccelerate();
    frames(50);
    EXPECT_NEAR(pider().motorSpeed(), 200.f, 1.f);
    EXPECT_FALSE(pider().useMotor());
    EXPECT_FALSE(bc().playerStarted) << "the ride starts with a throttle on the ground";
    EXPECT_NEAR(backTire().angularVelocity(), spin, 1.f) << "no torque on the back tire";
}

TEST_F(BikeRig, EngineSoundFollowsTheBackTiresSpeedAndWhereTheBikeIs) {
    struct Case {
        float speed;
        bool onGround;
        const char* clip; // nullptr: silent
    };
    const Case cases[] = {
        {10.f, false, nullptr},          {10.f, true, nullptr},        {3.f, true, nullptr},
        {10.5f, false, "bike_freespin"}, {10.5f, true, "bike_riding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << (c.onGround ? " on the ground" : " in the air"));
        build(c.onGround ? kRestHeight : 30.f, false);
        bc().callStartTimer();
        source().clearHistory();
        Log::get().clearCaptured();
        backTire().setVelocity({c.speed, 0.f});
        ASSERT_EQ(grounded(), c.onGround);
        bc().playSound();
        if (!c.clip) {
            EXPECT_TRUE(source().history().empty());
            EXPECT_FALSE(source().isPlaying());
        } else {
            ASSERT_EQ(source().history().size(), 1u);
            EXPECT_EQ(source().history()[0], c.clip);
            EXPECT_EQ(Log::get().count(c.onGround ? "sound riding " : "sound freeSpin "), 1);
            bc().playSound();
            EXPECT_EQ(source().history().size(), 1u) << "the same engine sound does not start again";
        }
    }
}

TEST_F(BikeRig, NoSoundBeforeTheStartOrAfterTheFinishAndTheCrashSoundOnce) {
    build(30.f, false);
    backTire().setVelocity({20.f, 0.f});
    bc().playSound();
    EXPECT_TRUE(source().history().empty()) << "not started";

    bc().setCrashed(true);
    bc().playSound();
    bc().playSound();
    frames(20);
    ASSERT_EQ(source().history().size(), 1u);
    EXPECT_EQ(source().history()[0], "bike_crash");

    build(30.f, false);
    bc().callStartTimer();
    bc().stopSounds();
    source().clearHistory();
    backTire().setVelocity({20.f, 0.f});
    bc().playSound();
    bc().setCrashed(true);
    bc().playSound();
    EXPECT_TRUE(source().history().empty()) << "finished";
}

TEST_F(BikeRig, CrashedBikeNeitherDrivesNorLeans) {
    build();
    frames(10);
    bc().setCrashed(true);
    bc().doAccelerate();
    bc().doLeanBack();
    frames(30);
    EXPECT_EQ(pider().motorSpeed(), 0.f);
    EXPECT_NEAR(frame().angularVelocity(), 0.f, 5.f);
}

TEST_F(BikeRig, ACrashedBikeCarriedIntoTheFinishDoesNotWin) {
    // The level may still be won after a loss by a part sliding into the finish; a crashed bike
    // may not, or a wreck rolling on after the crash would win the track.
    for (bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "crashed" : "riding");
        build(5.f, false);
        auto* gm = scene->createEntity("Managers")->add<GameManager>();
        Entity* finish = scene->createEntity("Finish");
        finish->setPosition({4.f, 5.f, 0.f});
        auto* box = finish->add<BoxCollider>();
        box->setSize({1.f, 8.f});
        box->setTrigger(true);
        finish->add<Victory_Trigger>();
        frames(1);
        Log::get().clearCaptured();
        if (crashed) bc().setCrashed(true);
        launch({6.f, 0.f});
        frames(60);
        ASSERT_GT(bike->position().x, 5.f) << "the bike went through the finish";
        EXPECT_EQ(gm->isVictory, !crashed);
        EXPECT_EQ(Log::get().count("Victory"), crashed ? 0 : 1);
    }
}

TEST_F(BikeRig, LeaningTurnsTheBikeBothWays) {
    for (bool back : {true, false}) {
        build(30.f, false);
        if (back)
            bc().doLeanBack();
        else
            bc().doLeanForward();
        frames(10);
        if (back)
            EXPECT_GT(frame().angularVelocity(), 20.f);
        else
            EXPECT_LT(frame().angularVelocity(), -20.f);
    }
}

TEST_F(BikeRig, StoredModelDecidesWhichBikeRides) {
    struct Case {
        int stored; // 0: nothing stored
        const char* placed;
        int rides;
        const char* logged;
    };
    const Case cases[] = {
        {0, "Player/Bike1", 1, nullptr},
        {0, "Player/Bike3", 1, "bike model 3 replaced by model 1"},
        {2, "Player/Bike1", 2, "bike model 1 replaced by model 2"},
        {3, "Player/Bike3", 3, nullptr},
        // A damaged save keeps the bike that is there rather than leaving the track without one.
        {7, "Player/Bike2", 2, "BikeController on Track bike: no bike model 7; this bike rides instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", placed " << c.placed);
        ASSERT_TRUE(Services::storage().open(data.path() / std::to_string(c.stored)));
        if (c.stored) Services::storage().set(BikeController::kSelectedKey, c.stored);
        Log::get().clearCaptured();
        scene = &engine.newScene("Rig");
        Entity* placed = engine.instantiate(engine.loadTemplate(c.placed), {3.f, 20.f, 0.f});
        ASSERT_NE(placed, nullptr);
        placed->setName("Track bike");
        placed->get<BikeController>()->torqgueForce = 77.f;
        placed->get<BikeController>()->brakeStep = 3;
        frames(2);
        const std::vector<Entity*> bikes = engine.findAllWithTag("Player");
        ASSERT_EQ(bikes.size(), 1u);
        const BikeController* rider = bikes[0]->get<BikeController>();
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(rider->myBikeNumber, c.rides);
        EXPECT_EQ(bikes[0]->name(), "Track bike");
        EXPECT_EQ(rider->torqgueForce, 77.f) << "the track's tuning goes with the bike";
        EXPECT_EQ(rider->brakeStep, 3);
        EXPECT_NEAR(bikes[0]->position().x, 3.f, 0.01f);
        if (c.logged) {
            EXPECT_EQ(Log::get().count(c.logged), 1);
        }
    }
}

TEST_F(BikeRig, AnArchPlatformMovesTheBikeAcrossToItsOwnPlace) {
    // An arch is met by the bike's own body: riding into its trigger area, or landing on it
    // solidly (a post between the tires, so that the frame is what touches it). Only the arch's
    // horizontal place counts; a box without the tag is just a box.
    struct Case {
        bool trigger;
        const char* tag;
        glm::vec2 archAt, archSize, launch;
        bool moves;
    };
    const Case cases[] = {
        {true, "archplatform", {2.f, 5.f}, {0.5f, 3.f}, {5.f, 0.f}, true},
        {false, "archplatform", {0.08f, 4.6f}, {0.1f, 0.2f}, {0.f, -2.f}, true},
        {true, "Untagged", {2.f, 5.f}, {0.5f, 3.f}, {5.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.trigger ? "trigger " : "solid ") << c.tag);
        build(5.f, false);
        bike->setPosition({0.f, 5.f, 0.3f});
        Entity* arch = scene->createEntity("Arch");
        arch->setTag(c.tag);
        arch->setPosition({c.archAt.x, c.archAt.y, 0.f});
        auto* box = arch->add<BoxCollider>();
        box->setSize(c.archSize);
        box->setTrigger(c.trigger);
        frames(1);
        Log::get().clearCaptured();
        launch(c.launch);
        bool met = false;
        glm::vec3 before{}, after{};
        for (int i = 0; i < 40 && !met; ++i) {
            before = bike->position();
            frames(1);
            after = bike->position();
            met = Log::get().count("arch triggered") > 0;
        }
        if (!c.moves) {
            EXPECT_FALSE(met);
            continue;
        }
        ASSERT_TRUE(met) << "the bike never met the arch";
        EXPECT_EQ(Log::get().count("arch triggered"), 1);
        // Within one step of travel of the arch's middle.
        EXPECT_NEAR(after.x, c.archAt.x, std::abs(c.launch.x) * kFrame + 0.005f);
        // Not lifted or dropped to the arch's height (0.4 below), only carried by its own speed.
        EXPECT_NEAR(after.y, before.y, 0.05f) << "its height is its own";
        EXPECT_FLOAT_EQ(after.z, 0.3f) << "and so is its depth";
    }
}

TEST_F(BikeRig, TheThreeModelsRideDifferently) {
    // Each model on the same flat ground with the same tuning: the first heavy, the second light
    // and quick to tip, the third fast. Top speed after six seconds of full throttle, the weight of
    // bike and rider, and how fast a lean back turns the bike in the air.
    struct Ride {
        float topSpeed = 0.f, mass = 0.f, leanRate = 0.f;
    };
    Ride rides[4];
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(testing::Message() << "model " << n);
        ASSERT_TRUE(Services::storage().open(data.path() / ("model" + std::to_string(n))));
        Services::storage().set(BikeController::kSelectedKey, n);
        const std::string name = "Player/Bike" + std::to_string(n);
        // The stored model is the one placed, so it stays and rides.
        place(name, 1.f, true);
        frames(50);
        ASSERT_TRUE(grounded());
        bc().doAccelerate();
        frames(300);
        rides[n].topSpeed = frame().velocity().x;
        for (Body* b : bodies()) rides[n].mass += b->mass();

        place(name, 30.f, false);
        bc().doLeanBack();
        frames(10);
        rides[n].leanRate = frame().angularVelocity();
        ASSERT_GT(rides[n].leanRate, 0.f) << "leaning back turns the bike back";
    }
    SCOPED_TRACE(testing::Message() << "top speeds " << rides[1].topSpeed << " " << rides[2].topSpeed << " "
                                    << rides[3].topSpeed << ", masses " << rides[1].mass << " "
                                    << rides[2].mass << " " << rides[3].mass << ", lean rates "
                                    << rides[1].leanRate << " " << rides[2].leanRate << " "
                                    << rides[3].leanRate);
    EXPECT_GT(rides[3].topSpeed, rides[1].topSpeed * 1.15f) << "the fast one";
    EXPECT_GT(rides[3].topSpeed, rides[2].topSpeed * 1.15f);
    EXPECT_GT(rides[1].mass, rides[3].mass * 1.25f) << "the heavy one";
    EXPECT_GT(rides[3].mass, rides[2].mass * 1.5f);
    EXPECT_GT(rides[2].leanRate, rides[1].leanRate * 1.5f) << "the light one tips the quickest";
    EXPECT_GT(rides[2].leanRate, rides[3].leanRate * 1.5f);
}
