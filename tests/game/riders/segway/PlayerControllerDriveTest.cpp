// Driving the Segway rider: which key acts in a frame, braking on release, jumps, air steering,
// the landing check that breaks legs, and the hum that follows the wheel.
#include "SegwayRig.h"

using namespace tr;
using namespace tr::test;

namespace {

// Drives the rider with scripted keys and reads the result from the wheel's motor, the bodies and
// the sounds. Most tests let him settle on the ground for 0.5 s first, because the same arrow
// drives the wheel there but pushes the rider when he is in the air. Jumps are then followed to
// their landing, which ends the jump, plays a sound and, if hard enough, costs a leg. Some tests
// set the jump's state by hand to hit a time or speed exactly.
struct KeyCase {
    const char* name;
    std::vector<std::vector<std::pair<Key, bool>>> frames; ///< key events, frame by frame
    float motorSign;                                       ///< +1 left, -1 right, 0 braked
    bool jumped;
};

class KeyPrecedence : public SegwayRig, public ::testing::WithParamInterface<KeyCase> {};

} // namespace

TEST_P(KeyPrecedence, OnlyTheFirstControlThatAppliesActs) {
    const KeyCase& c = GetParam();
    build();
    seconds(0.5f);
    ASSERT_TRUE(pc().isGrounded);
    // All events of one inner list are queued before the frame, so the controller sees them
    // together; an empty list is a frame in which keys are merely held.
    for (auto& events : c.frames) {
        for (auto& [k, down] : events) keys.queued.push_back({k, down});
        frames(1);
    }
    EXPECT_FLOAT_EQ(wheel().motorSpeed(), c.motorSign * pc().Speed_wheel);
    EXPECT_EQ(wheelBody().freezeRotation(), c.motorSign == 0.f) << "a stopped wheel is locked";
    EXPECT_EQ(pc().isJumping, c.jumped);
}

// A press counts in its own frame only. Right and Space together give no jump, while Space three
// frames after Right does jump, since Right is by then just held. Releasing an arrow brakes even
// while the other one is down.
INSTANTIATE_TEST_SUITE_P(
    SegwayRig, KeyPrecedence,
    ::testing::Values(KeyCase{"LeftBeatsRight", {{{Key::Left, true}, {Key::Right, true}}}, 1.f, false},
                      KeyCase{"RightBeatsJump", {{{Key::Right, true}, {Key::Space, true}}}, -1.f, false},
                      KeyCase{"HoldingDoesNothingMore",
                              {{{Key::Right, true}}, {}, {}, {{Key::Space, true}}, {}},
                              -1.f,
                              true},
                      KeyCase{"ReleasingRightWhileLeftIsHeldBrakes",
                              {{{Key::Left, true}}, {{Key::Right, true}}, {{Key::Right, false}}},
                              0.f,
                              false},
                      KeyCase{"ReleasingLeftWhileRightIsHeldBrakes",
                              {{{Key::Right, true}}, {{Key::Left, true}}, {{Key::Left, false}}},
                              0.f,
                              false},
                      KeyCase{"APressBeatsAReleaseInTheSameFrame",
                              {{{Key::Left, true}}, {{Key::Left, false}, {Key::Right, true}}},
                              -1.f,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SegwayRig, DrivesBothWaysAndBrakesToAStop) {
    build();
    seconds(0.5f);
    press(Key::Right);
    seconds(2.f);
    EXPECT_GT(rootBody().velocity().x, 5.f) << "a lively speed to the right";
    const float x = rider->position().x;
    release(Key::Right);
    seconds(1.5f);
    EXPECT_NEAR(rootBody().velocity().x, 0.f, 0.05f);
    // Bounds the braking distance, so a wheel that merely rolled to a halt over a long way would
    // fail.
    EXPECT_LT(rider->position().x - x, 4.f) << "the locked wheel brakes hard";
    press(Key::Left);
    seconds(1.f);
    EXPECT_LT(rootBody().velocity().x, -3.f);
    EXPECT_NEAR(rider->find("Body")->position().y - rider->position().y, 1.08f, 0.1f)
        << "he still stands upright";
}

TEST_F(SegwayRig, JumpsOnlyFromTheGround) {
    build();
    seconds(0.5f);
    press(Key::Space);
    frames(1);
    EXPECT_TRUE(pc().isJumping);
    EXPECT_EQ(SoundManager::instance->entity()->get<SoundSource>()->history().back(), "tach");
    float top = 0.f;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        top = std::max(top, rider->position().y);
        if (i == 5) press(Key::Space); // in the air: nothing
    }
    EXPECT_GT(top, kAxleHeight + 0.8f);
    // A reference to the live history, so the count of "touch" below also sees sounds played after
    // this line.
    auto& sounds = SoundManager::instance->entity()->get<SoundSource>()->history();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "tach"), 1);
    seconds(1.5f);
    EXPECT_FALSE(pc().isJumping) << "the landing was registered";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "touch"), 1);
}

namespace {
struct LandingCase {
    float vy;
    bool blood;
    bool breaksALeg;
};
class Landing : public SegwayRig, public ::testing::WithParamInterface<LandingCase> {};
} // namespace

// Makes up a landing instead of falling: the rider stands on the ground, is marked as jumping and
// is given a downward speed.
TEST_P(Landing, AHardLandingBreaksALegInBloodModeOnly) {
    const LandingCase& c = GetParam();
    GlobalValue::isBlood = c.blood;
    build();
    seconds(0.5f);
    pc().isJumping = true;
    // One second ago, well past the 0.3 s after take-off in which ground contact does not end a
    // jump.
    pc().time_After_Jumping = float(engine.time().time) - 1.f;
    rootBody().setVelocity({0.f, c.vy});
    // Runs the controller without a physics step, because a step against the ground would change
    // the speed before the landing check reads it.
    frameWithoutStep();
    EXPECT_FALSE(pc().isJumping);
    auto& sounds = SoundManager::instance->entity()->get<SoundSource>()->history();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "touch"), 1);
    EXPECT_EQ(pc().isLeg_out_R, c.breaksALeg);
    // Either part will do, so the test does not fix where the leg comes off.
    EXPECT_EQ(part(9).isCutted || part(10).isCutted, c.breaksALeg);
    // The leg's own cut-out cry and the landing's cry.
    EXPECT_EQ(cries().size(), c.breaksALeg ? 2u : 0u);
}

// The limit itself breaks a leg: -18 does, -17.9 does not. Without blood even -25 leaves the legs
// whole.
INSTANTIATE_TEST_SUITE_P(SegwayRig, Landing,
                         ::testing::Values(LandingCase{-18.f, true, true}, LandingCase{-17.9f, true, false},
                                           LandingCase{-25.f, false, false}));

TEST_F(SegwayRig, GroundWithinThreeTenthsOfASecondOfTakeOffDoesNotEndTheJump) {
    build();
    seconds(0.5f);
    pc().isJumping = true;
    // At 0.25 s the jump goes on; the 0.1 s that follows makes 0.35 s, past the 0.3 s limit, and
    // the same ground now ends it.
    pc().time_After_Jumping = float(engine.time().time) - 0.25f;
    frameWithoutStep();
    EXPECT_TRUE(pc().isJumping);
    seconds(0.1f);
    EXPECT_FALSE(pc().isJumping);
}

TEST_F(SegwayRig, SteeringInTheAirPushesEveryFrameUntilTheArrowIsReleased) {
    // Starts him high enough that he is still falling after two frames, so the arrow is pressed in
    // the air.
    build(3.f);
    frames(2);
    ASSERT_FALSE(pc().isGrounded);
    press(Key::Left);
    frames(1);
    EXPECT_TRUE(pc().isForce_Impulse_Not_Grounded_Enable);
    EXPECT_FLOAT_EQ(wheel().motorSpeed(), 0.f) << "in the air left does not drive the wheel";
    frames(10);
    const float early = rootBody().velocity().x;
    EXPECT_LT(early, -0.2f);
    seconds(1.5f);
    ASSERT_TRUE(pc().isGrounded);
    // The push is tied to the arrow and not to being in the air; releasing the key is what ends
    // it.
    EXPECT_TRUE(pc().isForce_Impulse_Not_Grounded_Enable) << "it keeps pushing after landing";
    release(Key::Left);
    frames(1);
    EXPECT_FALSE(pc().isForce_Impulse_Not_Grounded_Enable);
    seconds(1.f);
    EXPECT_NEAR(rootBody().velocity().x, 0.f, 0.05f);
}

TEST_F(SegwayRig, AMotorSetOnTheGroundKeepsTurningInTheAir) {
    build();
    seconds(0.5f);
    press(Key::Right);
    seconds(1.f);
    press(Key::Space);
    frames(5);
    ASSERT_FALSE(pc().isGrounded);
    EXPECT_FLOAT_EQ(wheel().motorSpeed(), -pc().Speed_wheel);
    // Right was pressed on the ground, so it set the motor. Still holding it after take-off does
    // not turn it into an air push.
    EXPECT_FALSE(pc().isForce_Impulse_Not_Grounded_Enable);
}

TEST_F(SegwayRig, TheHumFollowsTheWheelUpToItsTopPitchAndFallsSilentWhenTheManIsAlone) {
    build();
    auto* hum = rider->get<SoundSource>();
    seconds(0.5f);
    EXPECT_NEAR(hum->pitch, 0.f, 0.02f) << "a wheel at rest barely hums";
    // The pitch is set in the step, from the spin the wheel has when the step begins.
    wheelBody().setAngularVelocity(-350.f);
    frames(1);
    // The pitch grows with the size of the spin, whatever its direction: 350 gives 1.5, so 700
    // gives 3.
    EXPECT_NEAR(hum->pitch, 1.5f, 1e-4f);
    press(Key::Left);
    seconds(1.f);
    // Makes sure the wheel is at or above the spin for the top pitch, so the exact 3 below also
    // shows that the pitch stops there.
    ASSERT_GE(std::abs(wheelBody().angularVelocity()), 700.f);
    EXPECT_FLOAT_EQ(hum->pitch, 3.f);
    pc().GetMan_Alone();
    frames(1);
    EXPECT_FLOAT_EQ(hum->pitch, 0.f);
}
