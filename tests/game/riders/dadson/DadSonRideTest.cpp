// The father and son on the real template: a ride over bumps with the son staying on, the pedals
// turning with the back tire, and the drive stopping at game over.
#include "DadSonRig.h"

using namespace tr;
using namespace tr::test;

// Drives the real father-and-son template with queued keys and checks how the bike answers. Each
// test builds the level first, waits half a second for the bike to settle, then presses keys or
// sets a speed and runs frames before reading positions, logs and sounds. A pressed key stays down
// until release() is queued, so the length of a hold is the number of frames run in between.
TEST_F(DadSonRig, PedalsOverSmallBumpsWithTheSonStillOnHisSeat) {
    build({{-20.f, 0.f},
           {14.f, 0.f},
           {17.f, 0.6f},
           {20.f, 0.f},
           {34.f, 0.f},
           {38.f, 1.f},
           {44.f, 1.f},
           {48.f, 0.f},
           {200.f, 0.f}});
    seconds(0.5f);
    press(Key::Right);
    seconds(2.f);
    EXPECT_GT(frame().velocity().x, 4.f) << "a lively start";
    EXPECT_LT(drive().piderHinge->body()->angularVelocity(), 0.f) << "the pedals turn forward with the tire";
    seconds(5.5f);
    EXPECT_GT(rider->position().x, 48.f) << "over both bumps";
    EXPECT_EQ(logged("SonControll _ after break"), 0) << "the son stays on over small bumps";
    EXPECT_FALSE(gm().isGameOver);
    const float up = part(0).entity()->position().y - rider->position().y;
    EXPECT_NEAR(up, 0.6f, 0.1f) << "the father still sits on the saddle";

    // Both events are fed in queue order at the start of the next frame, so right is up before
    // left goes down.
    release(Key::Right);
    press(Key::Left);
    seconds(3.f);
    EXPECT_LT(frame().velocity().x, 0.f) << "left rolls back";
}

namespace {
struct LeanCase {
    const char* name;
    Key key;
    float hold;            ///< seconds the key is held
    float lowest, highest; ///< the frame's angle after it, as -180..180
};
class Leaning : public DadSonRig, public ::testing::WithParamInterface<LeanCase> {};
// Maps 350 to -10, so that a small forward tip reads as a small negative angle instead of a nearly
// full turn.
float signedAngle(float a) { return a > 180.f ? a - 360.f : a; }
} // namespace

TEST_P(Leaning, AShortLeanTipsTheBikeWithoutFlippingIt) {
    const LeanCase& c = GetParam();
    build();
    seconds(0.5f);
    press(c.key);
    seconds(c.hold);
    const float a = signedAngle(rider->angle());
    // One bound proves that the lean did something, the other that the bike did not go over: 3 and
    // 60 for the backward lean, -4 and -60 for the forward one.
    EXPECT_GT(a, c.lowest);
    EXPECT_LT(a, c.highest);
    release(c.key);
    seconds(2.f);
    EXPECT_NEAR(signedAngle(rider->angle()), 0.f, 5.f) << "it settles back on both wheels";
    EXPECT_FALSE(gm().isGameOver);
}

INSTANTIATE_TEST_SUITE_P(DadSon, Leaning,
                         ::testing::Values(LeanCase{"BackLiftsTheFront", Key::Z, 0.6f, 3.f, 60.f},
                                           LeanCase{"ForwardLiftsTheBack", Key::C, 0.3f, -60.f, -4.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DadSonRig, HopsFromTheGround) {
    build();
    seconds(0.5f);
    const float y = rider->position().y;
    press(Key::Space);
    float top = y;
    // The peak falls somewhere within these 0.6 s, so the height is sampled after each frame.
    // Space stays down throughout, yet one hop sound is expected.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        top = std::max(top, rider->position().y);
    }
    EXPECT_GT(top - y, 0.25f) << "a hop clears a small obstacle";
    EXPECT_EQ(played("tach"), 1);
    seconds(1.f);
    EXPECT_FALSE(gm().isGameOver) << "and lands on his wheels";
}

TEST_F(DadSonRig, AHardHitThrowsTheSonOff) {
    build();
    seconds(0.5f);
    // The bike slammed to a stop from a fast ride: the son's hold breaks.
    rider->find("Son")->get<Body>()->setVelocity({25.f, 0.f});
    frames(2);
    EXPECT_EQ(logged("SonControl _ Breaked"), 1);
    EXPECT_EQ(logged("SonControll _ after break"), 1);
    EXPECT_EQ(rider->find("Son")->layer(), 0);
    EXPECT_FLOAT_EQ(rider->find("Son")->get<Body>()->mass(), 5.f);
    EXPECT_FALSE(gm().isGameOver) << "losing the son never ends the ride";
}
