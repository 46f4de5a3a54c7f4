// How the hopping zombie moves: hops pushed only while the feet touch the ground, the leg-length
// rods and their release, and self-righting that acts only when nothing else drives the body.
#include "ZombieRig.h"

#include <cmath>

using namespace tr;
using namespace tr::zombie;
using namespace tr::test;

// Runs the zombie rider in a headless level with simulated key presses, and checks which pushes,
// foot rods and righting impulses act. A test builds the yard first, and most then wait half a
// second so the body settles on its feet before ground contact or a resting height is read. Keys
// pass through press() and release(), frames() and seconds() run the steps, and the control's
// flags, the rods and the body are read afterwards. The impulse tests leave the keys out: they set
// the tilt and flags by hand and call AutoStanFunction directly, so no step can change the spin
// before it is read.
TEST_F(ZombieRig, HoldingRightPushesOnlyWhileTheFeetTouchTheGround) {
    build();
    seconds(0.5f);
    ASSERT_TRUE(grounded());
    press(Key::Right);
    int pushedOnGround = 0, pushedInAir = 0, airSteps = 0, landings = 0;
    bool wasGrounded = true;
    for (int i = 0; i < 150; ++i) {
        const bool before = grounded(); // what the step about to run sees
        frames(1);
        // The push flag is read after the step but filed under the ground state from before it,
        // because the push itself may lift the feet within that step.
        if (zc().goRightOn) (before ? pushedOnGround : pushedInAir)++;
        if (!before) ++airSteps;
        // A landing is a grounded reading after an airborne one. wasGrounded starts true, so
        // standing at the start does not count.
        if (before && !wasGrounded) ++landings;
        wasGrounded = before;
    }
    // Without this check a zombie that never hops would pass the airborne check below.
    EXPECT_GT(pushedOnGround, 0);
    EXPECT_EQ(pushedInAir, 0) << "no push while the feet are off the ground";
    EXPECT_GT(airSteps, 60) << "it flies between pushes";
    EXPECT_GE(landings, 2) << "and is pushed again after each landing";
    EXPECT_GT(rider->position().x, 2.f) << "forward hops carry it to the right";
    EXPECT_FALSE(zc().goLeftOn);
}

TEST_F(ZombieRig, RightAndLeftTogetherHopForwardOnly) {
    build();
    seconds(0.5f);
    press(Key::Right);
    press(Key::Left);
    bool everBack = false;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        // Latched over each frame, since a backward push that lasts a single step would be gone by
        // the end of the loop.
        everBack = everBack || zc().goLeftOn;
    }
    EXPECT_FALSE(everBack);
    EXPECT_GT(rider->position().x, 1.f);

    // Left alone hops back.
    release(Key::Right);
    // Gives the last forward hop time to end, so x is taken while only Left drives the body.
    seconds(1.f);
    const float x = rider->position().x;
    seconds(2.f);
    EXPECT_LT(rider->position().x, x - 1.f);
}

TEST_F(ZombieRig, HopForcesComeFromTheVectorAndStrength) {
    build();
    EXPECT_NEAR(glm::length(zc().forceJump), zc().forceMag, 1e-3f);
    // The backward hop mirrors the forward one: same lift, opposite sideways part.
    EXPECT_FLOAT_EQ(zc().forceJumpBack.x, -zc().forceJump.x);
    EXPECT_FLOAT_EQ(zc().forceJumpBack.y, zc().forceJump.y);
    EXPECT_GT(zc().forceJump.x, 0.f);
    EXPECT_GT(zc().forceJump.y, zc().forceJump.x) << "a hop goes more up than forward";
}

TEST_F(ZombieRig, HoldingUpPullsTheLegsInAndLettingGoReleasesThemAtOnce) {
    build();
    seconds(0.5f);
    auto& lengths = zc().leng_min_max;
    ASSERT_EQ(lengths.size(), 2u);
    // Set here so the timings below do not depend on the template's speed.
    zc().speed_change_leng = 2.f;
    const float standing = rider->position().y;
    EXPECT_FALSE(rod(kFootF).enabled()) << "the rods are off while the legs are out";

    press(Key::Up);
    frames(2); // the key is read after the first frame's step; the second step is the press's first
    const float dt = kFrame;
    EXPECT_TRUE(rod(kFootF).enabled() && rod(kFootB).enabled());
    EXPECT_TRUE(zc().Leg_short_on);
    EXPECT_NEAR(zc().leng_current, 1.f - zc().speed_change_leng * dt, 1e-5f)
        << "a press starts from the longest";
    // leng_current is a fraction: 1 gives the rod lengths[1], 0 gives lengths[0], and values
    // between are linear.
    EXPECT_NEAR(rod(kFootF).distance(), lengths[0] + (lengths[1] - lengths[0]) * zc().leng_current, 1e-5f);

    // At 2 per second the shortest length is reached in half a second, then held.
    seconds(0.44f);
    EXPECT_GT(zc().leng_current, 0.f);
    seconds(0.06f);
    EXPECT_LE(zc().leng_current, 0.f);
    EXPECT_GT(zc().leng_current, -zc().speed_change_leng * dt - 1e-5f) << "one step past the end at most";
    // The fraction is not clamped at 0. It stops falling once it is at or below 0, so the rod
    // length further down is computed from this value and not from lengths[0].
    const float shortest = zc().leng_current;
    seconds(0.3f);
    EXPECT_FLOAT_EQ(zc().leng_current, shortest);
    EXPECT_NEAR(rod(kFootB).distance(), lengths[0] + (lengths[1] - lengths[0]) * shortest, 1e-5f);
    EXPECT_LT(rider->position().y, standing - 0.08f) << "pulled-in legs crouch the body";
    // The rods fight the knees' motors and springs, so they hold close to their length, not on it.
    EXPECT_LT(rod(kFootF).currentLength(), lengths[1] - 0.06f);

    release(Key::Up);
    // One frame is enough here, unlike for a press: the rods go off when the key is read, not in
    // the following step.
    frames(1);
    EXPECT_FALSE(rod(kFootF).enabled() || rod(kFootB).enabled()) << "released at once";
    EXPECT_FALSE(zc().Leg_short);
    seconds(1.f);
    EXPECT_NEAR(rider->position().y, standing, 0.08f) << "the legs spring back to their length";

    press(Key::Up);
    frames(2);
    EXPECT_NEAR(zc().leng_current, 1.f - zc().speed_change_leng * dt, 1e-5f) << "a new press starts over";

    // The on-screen button's release does the same as the key's.
    zc().stopShort_Leg();
    EXPECT_FALSE(rod(kFootF).enabled());
}

namespace {

// One row of the righting table: a starting tilt, the impulse it should cause, and the flags that
// mark something else as driving the body.
struct TiltCase {
    const char* name;
    float tilt;
    float expected; // angular impulse per unit of strength; NAN: the rotation freezes
    bool lean, legsShort, hopping;
};

class ZombieRighting : public ZombieRig, public ::testing::WithParamInterface<TiltCase> {};

} // namespace

// The impulse is read from the change of spin it gives the body, before any step runs.
TEST_P(ZombieRighting, ActsOnlyOnTheGroundWhenNothingElseDrivesTheBody) {
    const TiltCase c = GetParam();
    build();
    seconds(0.5f);
    ASSERT_TRUE(grounded());
    Body& body = rootBody();
    // Standing upright can leave the rotation frozen, and a frozen body would show no spin
    // whatever the impulse.
    body.setFreezeRotation(false);
    body.setAngularVelocity(0.f);
    rider->setAngle(c.tilt);
    zc().leanBackOn = c.lean;
    zc().Leg_short_on = c.legsShort;
    zc().goRightOn = c.hopping;
    zc().AutoStanFunction();
    // NAN compares unequal even to itself, so the freezing rows need isnan. They end here because
    // there is no impulse to measure.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(body.freezeRotation());
        return;
    }
    EXPECT_FALSE(body.freezeRotation());
    // The body reports degrees per second, while impulse over inertia gives radians per second.
    const float spin = body.angularVelocity() * 3.14159265f / 180.f; // rad/s
    const float expected = c.expected * zc().Speed_AutoStand / body.inertia();
    // The small fixed term gives the rows that expect 0 a tolerance; 2% of zero would allow none.
    EXPECT_NEAR(spin, expected, std::abs(expected) * 0.02f + 1e-4f);
}

// Both backward tilts fit (355 - tilt) / 90: 300 gives 55/90 and 350 gives 5/90. The last three
// rows repeat tilt 300 with one flag set each, so their zero can only come from that flag.
INSTANTIATE_TEST_SUITE_P(ZombieRig, ZombieRighting,
                         ::testing::Values(TiltCase{"back300", 300.f, 55.f / 90.f, false, false, false},
                                           TiltCase{"back350", 350.f, 5.f / 90.f, false, false, false},
                                           TiltCase{"forward100", 100.f, -100.f / 190.f, false, false, false},
                                           TiltCase{"upsideDown200", 200.f, 0.f, false, false, false},
                                           TiltCase{"nearlyUp3", 3.f, 0.f, false, false, false},
                                           TiltCase{"nearlyUp356", 356.f, 0.f, false, false, false},
                                           TiltCase{"upright1", 1.f, NAN, false, false, false},
                                           TiltCase{"upright359", 359.f, NAN, false, false, false},
                                           TiltCase{"leaning", 300.f, 0.f, true, false, false},
                                           TiltCase{"legsShort", 300.f, 0.f, false, true, false},
                                           TiltCase{"hopping", 300.f, 0.f, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieRig, RightingNeverActsInTheAirOrOnceLimp) {
    for (bool limp : {false, true}) {
        build(limp ? kStandHeight : 3.f);
        seconds(0.5f);
        if (limp) zc().Get_Man_Alone();
        // The limp zombie must still touch the ground, so that its missing impulse cannot be put
        // down to being airborne.
        ASSERT_EQ(grounded(), limp);
        Body& body = rootBody();
        body.setFreezeRotation(false);
        rider->setAngle(300.f);
        body.setAngularVelocity(0.f);
        zc().AutoStanFunction();
        EXPECT_FLOAT_EQ(body.angularVelocity(), 0.f) << (limp ? "limp" : "in the air");
    }
}

TEST_F(ZombieRig, LeaningTurnsTheBodyAndAFallenZombieGetsBackUp) {
    build();
    seconds(0.5f);
    press(Key::C);
    seconds(0.3f);
    release(Key::C);
    frames(2);
    // A clockwise turn from upright reads just below 360 after normalizing, so a lean of 30
    // degrees shows as 330.
    const float tilted = normalizeAngle(rider->angle());
    EXPECT_TRUE(tilted > 260.f && tilted < 350.f) << tilted;
    seconds(3.f);
    const float back = normalizeAngle(rider->angle());
    EXPECT_TRUE(back > 350.f || back < 5.f) << "righted itself, at " << back;

    press(Key::Z);
    frames(5);
    EXPECT_TRUE(zc().leanBackOn);
    EXPECT_GT(rootBody().angularVelocity(), 0.f) << "lean back turns counter-clockwise";
    release(Key::Z);
    frames(1);
    EXPECT_FALSE(zc().leanBack || zc().leanForward);
}

TEST_F(ZombieRig, NothingMovesOnceTheLevelIsOverButTheKeysAreStillRead) {
    build();
    seconds(0.5f);
    gm().isVictory = true;
    press(Key::Right);
    press(Key::Up);
    seconds(1.f);
    // goRight follows the key and goRightOn the push, so only the first may be set here.
    EXPECT_TRUE(zc().goRight);
    EXPECT_FALSE(zc().goRightOn);
    EXPECT_FALSE(rod(kFootF).enabled()) << "no leg change after the end";
    EXPECT_NEAR(rider->position().x, 0.f, 0.2f);
    // Sets up by hand a level that ended with the legs pulled in. Up is still held from above, so
    // the release is a real one.
    zc().Leg_short_on = true;
    rod(kFootF).setEnabled(true);
    release(Key::Up);
    frames(1);
    EXPECT_FALSE(rod(kFootF).enabled()) << "letting go of Up still lets the legs out";
}
