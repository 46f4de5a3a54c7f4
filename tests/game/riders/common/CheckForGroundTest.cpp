// The ground contact sensor: its flag, the air timer that gates the touch sound, and the volume.
#include <filesystem>

#include "game/riders/common/CheckForGround.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/PhysicsFixture.h"

using namespace tr;
using namespace tr::test;

namespace {

// Drops a ball on ground and checks what the contact sensor makes of it: the ground flag, the air
// timer and the touch sound. build() must come first, since it creates the wheel, sound source and
// sensor that the other helpers use; lift() and land() then move the wheel by code, and played()
// counts sounds from the source's history. Gravity is off for the wheel, so it hangs where lift()
// puts it and falls at the speed land() gives.
struct SensorTest : PhysicsTest {
    Entity* wheel = nullptr;
    CheckForGround* sensor = nullptr;
    SoundSource* source = nullptr;

    void SetUp() override {
        PhysicsTest::SetUp();
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
    }
    /// A weightless ball resting on ground of layer `groundLayer` (its speeds are exactly what we set).
    void build(int groundLayer = 9) {
        ground()->setLayer(groundLayer);
        wheel = ball("Wheel", {0.f, 0.25f});
        body(wheel)->setGravityScale(0.f);
        source = wheel->add<SoundSource>();
        source->clip.clip = Audio::get().clip("touch");
        sensor = wheel->add<CheckForGround>();
        step(2);
    }
    /// Off the ground by code, for this long.
    void lift(float seconds) {
        body(wheel)->setVelocity({0.f, 0.f});
        wheel->setPosition({0.f, 3.f, 0.f});
        step(int(seconds / 0.02f + 0.5f));
    }
    /// Back down, arriving at `speed`.
    void land(float speed) {
        // Starting half a step's travel above the resting height lets the wheel meet the ground
        // within the first step: at speed 10 it starts at 0.35 and would cover 0.2.
        wheel->setPosition({0.f, 0.25f + speed * 0.02f * 0.5f, 0.f});
        body(wheel)->setVelocity({0.f, -speed});
        step(2);
    }
    int played() const { return int(source->history().size()); }
};

} // namespace

TEST_F(SensorTest, TheFirstHardContactIsSilentAndArmsNothingLater) {
    build();
    EXPECT_TRUE(sensor->isOnGround);
    land(15.f);
    EXPECT_EQ(played(), 0);
    EXPECT_FALSE(sensor->isSoundTouch_enable) << "consumed";
    EXPECT_FLOAT_EQ(sensor->time_sound_touch_timer, 0.f);
}

namespace {
struct LandingCase {
    float airTime;
    float speed;
    int sounds;
    // Compared only when a sound is expected; silent cases leave it 0.
    float volume;
};
class SensorLanding : public SensorTest, public ::testing::WithParamInterface<LandingCase> {};
} // namespace

TEST_P(SensorLanding, AHardLandingAfterLongEnoughInTheAirSoundsAtSpeedOverTwenty) {
    const LandingCase& c = GetParam();
    build();
    lift(c.airTime);
    EXPECT_FALSE(sensor->isOnGround);
    EXPECT_TRUE(sensor->isSoundTouch_Count_enable);
    land(c.speed);
    EXPECT_TRUE(sensor->isOnGround);
    EXPECT_EQ(played(), c.sounds);
    if (c.sounds) {
        EXPECT_NEAR(source->volume, c.volume, 0.02f);
    }
    if (c.speed > sensor->relativeVelocity_Sound) {
        EXPECT_FLOAT_EQ(sensor->time_sound_touch_timer, 0.f)
            << "a hard landing restarts the timer, played or not";
        EXPECT_FALSE(sensor->isSoundTouch_Count_enable);
    } else {
        EXPECT_GT(sensor->time_sound_touch_timer, c.airTime - 0.05f)
            << "a soft landing leaves the timer running";
    }
}

// Speed over twenty gives 10 / 20 = 0.5, while 30 / 20 = 1.5 is capped at 1. The third case is
// hard enough but too short in the air, the fourth long enough but too soft.
INSTANTIATE_TEST_SUITE_P(SensorTest, SensorLanding,
                         ::testing::Values(LandingCase{1.f, 10.f, 1, 0.5f}, LandingCase{1.f, 30.f, 1, 1.f},
                                           LandingCase{0.5f, 12.f, 0, 0.f}, LandingCase{1.f, 6.f, 0, 0.f}));

TEST_F(SensorTest, AfterASoftLandingAHardKnockOnTheGroundSoundsOnceTheTimerHasRun) {
    build();
    lift(0.4f);
    land(5.f);
    // The timer runs on while the wheel rests: 20 steps aloft, 2 in landing and 25 here make about
    // 0.94 s.
    step(25);
    ASSERT_EQ(played(), 0);
    ASSERT_GT(sensor->time_sound_touch_timer, 0.8f);
    // A second piece of ground falls onto the wheel while it still rests on the first.
    Entity* rock = box("Rock", {0.f, 1.f}, {0.4f, 0.4f});
    rock->setLayer(9);
    body(rock)->setGravityScale(0.f);
    body(rock)->setVelocity({0.f, -12.f});
    step(5);
    EXPECT_EQ(played(), 1);
    EXPECT_NEAR(source->volume, 12.f / 20.f, 0.1f);
}

TEST_F(SensorTest, LeavingOneGroundWhileOnAnotherIsOffForOneReportOnly) {
    build();
    Entity* second = box("Second", {0.f, -0.5f}, {2.f, 1.f}, nullptr);
    second->setLayer(9);
    step(2);
    // Disabling the collider reports the lost contact at once, without a step, and that clears the
    // flag although the first ground still holds the wheel. The next step sets it again.
    second->get<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(sensor->isOnGround);
    step(1);
    EXPECT_TRUE(sensor->isOnGround);
}

TEST_F(SensorTest, ContactsOnOtherLayersChangeNothing) {
    build(8);
    EXPECT_FALSE(sensor->isOnGround);
    // The same time and speed would sound on layer 9, so the silence comes from the layer alone.
    lift(1.f);
    land(15.f);
    EXPECT_FALSE(sensor->isOnGround);
    EXPECT_FALSE(sensor->isSoundTouch_Count_enable);
    EXPECT_FLOAT_EQ(sensor->vol, 0.f);
    EXPECT_EQ(played(), 0);
}
