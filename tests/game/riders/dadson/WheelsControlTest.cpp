// The pedal-bike drive on pieces that float without gravity, so that every change of spin in a
// step is the drive's own: drive precedence and the spin limit, the air brake, the crank, the lean
// caps and the stop after a lean, the hop and its interval, the rolling sound, and the keys.
#include <cmath>
#include <numbers>

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/dadson/WheelsControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsFixture.h"

using namespace tr;
using namespace tr::test;

namespace {

/// Presses and releases keys in the input stage of the next frame.
class Keys : public FrameSystem {
public:
    // Events go out in list order in one frame and are then dropped, so a press and its release
    // must be queued for separate frames if the drive is to see the key down in between.
    std::vector<std::pair<Key, bool>> queued;
    void input(Engine& e) override {
        for (auto& [k, down] : queued) e.input().keyEvent(k, down);
        queued.clear();
    }
};

// The tire, frame, crank and root stand 3 units apart and are tied together only by the drive's
// pointers, so a torque on one cannot reach another through a contact. There is no ground here:
// the tests write the sensor's isOnGround themselves.
struct DriveTest : PhysicsTest {
    static constexpr float kStep = 0.02f;
    Keys keys;
    AudioClip tachClip{"tach", std::vector<float>(64, 0.f)};
    Entity* root = nullptr;
    Entity* tire = nullptr;
    Entity* frameE = nullptr;
    Entity* crank = nullptr;
    WheelsControl* drive = nullptr;
    CheckForGround* sensor = nullptr;
    SoundSource* rolling = nullptr;
    SoundSource* sounds = nullptr;

    // The base fixture comes first because it provides the engine, world and scene used below. The
    // closing step runs with everything wired and no command set, so each test starts from a drive
    // that has already been through a frame.
    void SetUp() override {
        PhysicsTest::SetUp();
        engine.addSystem(&keys);
        world->setGravity({0.f, 0.f});
        scene->createEntity("GameManager")->add<GameManager>();
        Entity* sm = scene->createEntity("SoundManager");
        sounds = sm->add<SoundSource>();
        sm->add<SoundManager>()->tach = ClipRef{&tachClip, "tach"};

        tire = ball("BackTire", {0.f, 5.f}, 0.3f);
        free(tire);
        body(tire)->setMass(20.f); // heavy enough that a step's torque stays within Box2D's turn limit
        auto* hinge = tire->add<HingeJoint>(); // holds on to the world at the tire's centre
        sensor = tire->add<CheckForGround>();
        frameE = box("Frame", {3.f, 5.f}, {1.f, 0.2f});
        free(frameE);
        body(frameE)->setMass(200.f);
        crank = ball("Crank", {6.f, 5.f}, 0.1f);
        free(crank);
        auto* crankHinge = crank->add<HingeJoint>();
        crankHinge->setMaxMotorTorque(40.f);
        root = box("Bike", {9.f, 5.f}, {0.5f, 0.5f});
        free(root);
        body(root)->setMass(4.f);
        rolling = root->add<SoundSource>();
        drive = root->add<WheelsControl>();
        drive->backTireHinge = hinge;
        // Leans act on this body, while the hop pushes the root, which is why the two have
        // separate masses and are measured separately.
        drive->bikeBody = body(frameE);
        drive->piderHinge = crankHinge;
        drive->groundChecker = sensor;
        drive->isPiderEnable = true;
        drive->isJumpEnable = true;
        drive->Force_jump = 400.f;
        step(1);
    }
    // The engine holds a pointer to keys, a member that is destroyed before the base class's part
    // of the fixture, so it is taken out first.
    void TearDown() override {
        engine.removeSystem(&keys);
        PhysicsTest::TearDown();
    }
    // Adding a half rounds to the nearest whole step, so a quotient that lands just under 15 for
    // 0.3 s still gives 15 steps, not 14.
    void seconds(float s) { step(int(s / kStep + 0.5f)); }
    // Drag would eat into the spin the tests compare, and Box2D zeroes the velocity of a body it
    // puts to sleep, which a piece at rest would soon reach in the longer waits.
    static void free(Entity* e) {
        body(e)->setAngularDrag(0.f);
        body(e)->setLinearDrag(0.f);
        body(e)->setAllowSleep(false);
    }
    Body& tireBody() const { return *body(tire); }
    Body& frameBody() const { return *body(frameE); }
    /// The spin (deg/s) a torque adds to a body in one step.
    static float spinFrom(float torque, const Body& b) {
        // Torque times time over inertia gives rad/s, then degrees. With an inertia of 0.9, a
        // torque of 700 adds 700 * 0.02 / 0.9 = 15.6 rad/s, about 891 deg/s.
        return torque * kStep / b.inertia() * 180.f / std::numbers::pi_v<float>;
    }
    /// The tire's spin after one step that starts at `v`.
    float tireAfterStep(float v) {
        // Overwriting the spin makes consecutive calls independent of what the previous step left
        // on the tire.
        tireBody().setAngularVelocity(v);
        step(1);
        return tireBody().angularVelocity();
    }
    // The history is not cleared in these tests, so this is a running total since SetUp: a refused
    // hop shows as an unchanged number.
    int tachs() const {
        int n = 0;
        for (auto& c : sounds->history()) n += c == "tach";
        return n;
    }
};

// Spins are in deg/s and torques are signed the same way: negative is clockwise, the direction of
// goRight.
struct DriveCase {
    const char* name;
    bool right, left, ground;
    float startSpin;
    float torque; ///< what the step should have added to the back tire
};
class Drive : public DriveTest, public ::testing::WithParamInterface<DriveCase> {};

} // namespace

TEST_P(Drive, TorqueGoesOnTheBackTireOnlyOnTheGroundAndBelowTheSpinLimit) {
    const DriveCase& c = GetParam();
    drive->goRight = c.right;
    drive->goLeft = c.left;
    sensor->isOnGround = c.ground;
    drive->brakeStep = 0.f; // the air brake is tested on its own
    // Switched on beforehand, so that finding it off after the step can only be the drive's doing.
    drive->backTireHinge->setUseMotor(true);
    const float after = tireAfterStep(c.startSpin);
    EXPECT_NEAR(after - c.startSpin, spinFrom(c.torque, tireBody()), 0.5f);
    // The spin limit is left out on purpose: past it the torque is zero, but the motor still stays
    // on while a direction is held on the ground.
    const bool pushes = (c.right || c.left) && c.ground;
    EXPECT_EQ(drive->backTireHinge->useMotor(), pushes)
        << "the motor is switched off whenever the drive does not push";
}

// The limit of 500 is checked before the push and does not clamp the result: from -499 the full
// -700 is still applied, which carries the tire well past -500 in that one step.
INSTANTIATE_TEST_SUITE_P(
    WheelsControl, Drive,
    ::testing::Values(DriveCase{"RightPushesClockwise", true, false, true, 0.f, -700.f},
                      DriveCase{"LeftPushesCounterClockwise", false, true, true, 0.f, 700.f},
                      DriveCase{"RightWinsOverLeft", true, true, true, 0.f, -700.f},
                      DriveCase{"RightJustBelowTheLimit", true, false, true, -499.f, -700.f},
                      DriveCase{"RightPastTheLimitAddsNothing", true, false, true, -500.5f, 0.f},
                      DriveCase{"LeftPastTheLimitAddsNothing", false, true, true, 500.5f, 0.f},
                      DriveCase{"LeftJustBelowTheLimit", false, true, true, 499.f, 700.f},
                      DriveCase{"RightInTheAirAddsNothing", true, false, false, 0.f, 0.f},
                      DriveCase{"LeftInTheAirAddsNothing", false, true, false, 0.f, 0.f},
                      DriveCase{"NothingHeldRollsFree", false, false, true, 120.f, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

// brakeStep plays two parts: a rate, 10 deg/s per second or 0.2 per step (300 becomes 299.8), and
// a threshold under which the spin is set to zero at once. The test leaves it at the component's
// default, and the literals need that to be 10. The held goRight shows that the throttle does not
// hold off the brake.
TEST_F(DriveTest, InTheAirTheBackTireSlowsByBrakeStepAndStopsBelowIt) {
    sensor->isOnGround = false;
    drive->goRight = true;
    EXPECT_NEAR(tireAfterStep(300.f), 300.f - 10.f * kStep, 1e-3f);
    EXPECT_NEAR(tireAfterStep(-300.f), -300.f + 10.f * kStep, 1e-3f);
    EXPECT_EQ(tireAfterStep(9.9f), 0.f);
    EXPECT_EQ(tireAfterStep(-9.9f), 0.f);
    EXPECT_NEAR(tireAfterStep(10.5f), 10.5f - 10.f * kStep, 1e-3f) << "from brakeStep up it only slows";
    sensor->isOnGround = true;
    // On the ground a held direction would add torque and hide whether the brake acts.
    drive->goRight = false;
    EXPECT_FLOAT_EQ(tireAfterStep(9.f), 9.f) << "no brake on the ground";
}

// The motor speed is the tire's spin times -3: -200 gives 600. No direction is held, so the tire
// keeps its -200 through the step.
TEST_F(DriveTest, TheCrankTurnsAgainstTheTireOnTheGroundAndStopsDeadInTheAir) {
    sensor->isOnGround = true;
    tireAfterStep(-200.f);
    HingeJoint& h = *drive->piderHinge;
    EXPECT_TRUE(h.useMotor());
    EXPECT_NEAR(h.motorSpeed(), 600.f, 1.f);
    EXPECT_FLOAT_EQ(h.maxMotorTorque(), 40.f) << "the hinge keeps its torque";
    // The motor speed is only a target; with limited torque the crank needs some steps to pick up
    // speed.
    step(5);
    EXPECT_GT(body(crank)->angularVelocity(), 100.f) << "the motor turns the crank";

    sensor->isOnGround = false;
    step(1);
    EXPECT_FALSE(h.useMotor());
    // Exactly zero after a single step: the crank's spin is cleared, not left to run down once the
    // motor is off.
    EXPECT_EQ(body(crank)->angularVelocity(), 0.f);

    drive->isPiderEnable = false;
    sensor->isOnGround = true;
    step(1);
    EXPECT_FALSE(h.useMotor()) << "a crank that is not driven is left alone";
}

namespace {
struct WheelLeanCase {
    const char* name;
    bool back, forward;
    float startSpin;
    float torque;
};
class Lean : public DriveTest, public ::testing::WithParamInterface<WheelLeanCase> {};
} // namespace

// Each cap looks only at spin in its own lean's direction, so a frame turning at -700 still gets
// the full backward push. The two torques are worked out separately and add up: both together give
// 4680 - 2600 = 2080.
TEST_P(Lean, LeaningTurnsTheFrameUpToOneSpinCapEachWay) {
    const WheelLeanCase& c = GetParam();
    drive->leanBack = c.back;
    drive->leanForward = c.forward;
    frameBody().setAngularVelocity(c.startSpin);
    step(1);
    EXPECT_NEAR(frameBody().angularVelocity() - c.startSpin, spinFrom(c.torque, frameBody()), 0.5f);
    // The On flags say that a step has handled the lean, not that torque was added: they are set
    // past the cap too.
    EXPECT_EQ(drive->leanBackOn, c.back);
    EXPECT_EQ(drive->leanForwardOn, c.forward);
}

INSTANTIATE_TEST_SUITE_P(WheelsControl, Lean,
                         ::testing::Values(WheelLeanCase{"BackBelowTheCap", true, false, 599.f, 4680.f},
                                           WheelLeanCase{"BackPastTheCap", true, false, 600.5f, 0.f},
                                           WheelLeanCase{"ForwardBelowTheCap", false, true, -599.f, -2600.f},
                                           WheelLeanCase{"ForwardPastTheCap", false, true, -600.5f, 0.f},
                                           WheelLeanCase{"BackSpinningClockwiseStillPushes", true, false,
                                                         -700.f, 4680.f},
                                           WheelLeanCase{"BothAtOnce", true, true, 0.f, 4680.f - 2600.f},
                                           WheelLeanCase{"NeitherLeavesItAlone", false, false, 50.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// What decides is whether leanBackOn or leanForwardOn was set by a physics step since the press.
// The 1 ms frames read the keys without reaching the next 20 ms step, which lets the test place a
// release before or after one.
TEST_F(DriveTest, ReleasingALeanStopsTheFrameOnlyWhenNoStepHadApplied) {
    // Press and release before any physics step: the frame's spin is stopped.
    frameBody().setAngularVelocity(80.f);
    keys.queued = {{Key::C, true}};
    engine.frame(0.001f);
    keys.queued = {{Key::C, false}};
    engine.frame(0.001f);
    EXPECT_EQ(frameBody().angularVelocity(), 0.f);
    EXPECT_FALSE(drive->leanForward);

    // Held through a step, then released: the spin is left as it is.
    keys.queued = {{Key::C, true}};
    step(2); // read in the first frame, applied in the second one's step
    EXPECT_TRUE(drive->leanForwardOn);
    const float spin = frameBody().angularVelocity();
    // With a spin of zero, keeping it and stopping it would look the same, so the check after the
    // release needs a frame that is really turning.
    ASSERT_LT(spin, 0.f);
    keys.queued = {{Key::C, false}};
    engine.frame(0.001f);
    EXPECT_FLOAT_EQ(frameBody().angularVelocity(), spin);
    EXPECT_FALSE(drive->leanForward);
    step(1);
    EXPECT_FALSE(drive->leanForwardOn) << "cleared by the first step after the release";

    // stopLean from a button, with a lean that no step has applied yet, also stops it.
    drive->doLeanBack();
    // The frame still carries the spin kept from the held lean, so the zero below is a real stop.
    // The step before doLeanBack cleared the On flags, which this case depends on.
    drive->stopLean();
    EXPECT_EQ(frameBody().angularVelocity(), 0.f);
    EXPECT_FALSE(drive->leanBack);
}

TEST_F(DriveTest, TheKeysSetAndClearTheCommands) {
    keys.queued = {{Key::Right, true}, {Key::Left, true}, {Key::Z, true}};
    engine.frame(0.001f);
    EXPECT_TRUE(drive->goRight);
    EXPECT_TRUE(drive->goLeft);
    EXPECT_TRUE(drive->leanBack);
    keys.queued = {{Key::C, true}};
    engine.frame(0.001f);
    EXPECT_TRUE(drive->leanForward);
    // C is still down here: the release of Z alone has to clear leanForward.
    keys.queued = {{Key::Right, false}, {Key::Z, false}};
    engine.frame(0.001f);
    EXPECT_FALSE(drive->goRight);
    EXPECT_TRUE(drive->goLeft);
    EXPECT_FALSE(drive->leanBack);
    EXPECT_FALSE(drive->leanForward) << "releasing Z ends both leans";
}

// Three conditions guard a hop: the interval, the ground and isJumpEnable. The test fails them one
// at a time, using the sound count as the sign that a hop was accepted.
TEST_F(DriveTest, HopsFromTheGroundAtMostOnceInTheInterval) {
    seconds(0.5f);
    sensor->isOnGround = true;
    keys.queued = {{Key::Space, true}};
    step(1);
    EXPECT_EQ(tachs(), 1);
    step(1); // the force acts in the next physics step
    // 400 / 4 * 0.02 gives 2 units per second; the same 400 as an impulse would give 100.
    EXPECT_NEAR(body(root)->velocity().y, 400.f / 4.f * kStep, 0.05f)
        << "a force for one step, not an impulse";
    const float jumpedAt = drive->time_After_Jumping;
    EXPECT_GT(jumpedAt, 0.f);

    seconds(0.3f);
    drive->doJump(); // 0.3 s later: too soon
    EXPECT_EQ(tachs(), 1);
    sensor->isOnGround = false;
    seconds(0.2f);
    drive->doJump(); // 0.5 s later, but in the air: refused, and the interval does not restart
    EXPECT_EQ(tachs(), 1);
    EXPECT_EQ(drive->time_After_Jumping, jumpedAt);
    sensor->isOnGround = true;
    // No time has passed since the refusal in the air, so this hop succeeds only because the
    // refused one left time_After_Jumping alone.
    drive->doJump();
    EXPECT_EQ(tachs(), 2);

    drive->isJumpEnable = false;
    seconds(1.f);
    drive->doJump();
    EXPECT_EQ(tachs(), 2) << "a vehicle that may not jump never does";
}

// The pitch follows the size of the spin, not its sign: -250 gives 1.5, and 900 meets the ceiling
// of 3.
TEST_F(DriveTest, TheRollingSoundFollowsTheTireAndFallsSilentWhenTheLevelEnds) {
    sensor->isOnGround = true;
    tireAfterStep(-250.f);
    EXPECT_NEAR(rolling->pitch, 1.5f, 0.01f);
    tireAfterStep(900.f);
    EXPECT_FLOAT_EQ(rolling->pitch, 3.f) << "clamped";

    GameManager::instance->isGameOver = true;
    drive->goRight = true;
    drive->leanBack = true;
    frameBody().setAngularVelocity(0.f);
    // The sensor still reports ground and goRight is held, so without the game-over check this
    // step would add the full clockwise push to -100.
    const float spin = tireAfterStep(-100.f);
    EXPECT_FALSE(rolling->enabled());
    EXPECT_FLOAT_EQ(spin, -100.f) << "no drive at game over";
    EXPECT_EQ(frameBody().angularVelocity(), 0.f) << "no lean at game over";
    // goRight was set by hand, so a release that was read would clear it; its staying true shows
    // that input is skipped.
    keys.queued = {{Key::Right, false}};
    step(1);
    EXPECT_TRUE(drive->goRight) << "no keys are read either";

    // An explicit call still switches the source on at game over; it is checked at once, before
    // another step can run.
    drive->Wheels_Sound_enable(true);
    EXPECT_TRUE(rolling->enabled());
}
