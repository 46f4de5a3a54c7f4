// What hazards do to the Segway rider: the accident gate, limbs lost one by one until the man is
// thrown off, the deaths, and the bloodless mode with its arrow count.
#include "SegwayRig.h"
#include "game/riders/segway/SegwayPart.h"

#include "platform/physics/DistanceJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Sprite.h"

using namespace tr;
using namespace tr::segway;
using namespace tr::test;

namespace {

// Hits the rider's parts by number and follows what each injury takes with it. TouchEnemy() is the
// way in with blood: some hits shut a gate for 0.2 s, limbs come off, and the man is thrown off
// once both hands have let go. Head, torso and right thigh end the game. The bloodless calls never
// cut a part but break the whole body, at once for a hazard and after enough arrows otherwise.
// Tests that need two counted hits wait 0.25 s between them.
struct GateCase {
    int first;
    // True if this hit starts the 0.2 s in which the next one is ignored. The upper arms and the
    // left thigh do not start it.
    bool movesTheGate;
};
class AccidentGate : public SegwayRig, public ::testing::WithParamInterface<GateCase> {};

} // namespace

TEST_P(AccidentGate, AHitWithinTwoTenthsOfASecondOfACountedOneIsIgnored) {
    build();
    seconds(0.5f);
    pc().TouchEnemy(GetParam().first);
    // Follows with no time in between, so the left foot comes off only if the first hit left the
    // gate open.
    pc().TouchEnemy(kFootL);
    EXPECT_EQ(part(kFootL).isCutted, !GetParam().movesTheGate);
    if (GetParam().movesTheGate) {
        seconds(0.1f);
        pc().TouchEnemy(kFootL);
        EXPECT_FALSE(part(kFootL).isCutted) << "still inside the gate";
        // 0.1 s and 0.12 s make 0.22 s since the counted hit. The refused hit in the middle must
        // not restart the wait, or this one would come only 0.12 s after it and fail.
        seconds(0.12f);
        pc().TouchEnemy(kFootL);
        EXPECT_TRUE(part(kFootL).isCutted) << "the gate opens 0.2 s after the counted hit";
    }
    EXPECT_EQ(logged("Gameover"), 0);
}

INSTANTIATE_TEST_SUITE_P(SegwayRig, AccidentGate,
                         ::testing::Values(GateCase{kArmLowerR, true}, GateCase{kHandR, true},
                                           GateCase{kArmLowerL, true}, GateCase{kHandL, true},
                                           GateCase{kLegLowerR, true}, GateCase{kFootR, true},
                                           GateCase{kArmUpperR, false}, GateCase{kArmUpperL, false},
                                           GateCase{kLegUpperL, false}));

TEST_F(SegwayRig, NumbersOutsideTheBodyAreIgnored) {
    build();
    pc().TouchEnemy(-1);
    // The parts are numbered 0 to 13, so 14 is the first number past the end.
    pc().TouchEnemy(14);
    for (int i = 0; i < 14; ++i) EXPECT_FALSE(part(i).isCutted);
    // An ignored number must not start the gate either, or the next real hit would be lost.
    EXPECT_EQ(pc().Time_When_Accident, 0.f);
}

TEST_F(SegwayRig, LimbsComeOffOneByOneUntilTheManIsThrownOff) {
    build();
    seconds(0.5f);
    // Both feet off their legs: the man now hangs on by his hands and hip, knees bent.
    pc().TouchEnemy(kFootR);
    seconds(0.25f);
    pc().TouchEnemy(kFootL);
    // Losing a foot is enough to count the whole leg as out.
    EXPECT_TRUE(pc().isLeg_out_L && pc().isLeg_out_R);
    EXPECT_FLOAT_EQ(hinge(kLegLowerR, 0).lowerAngle(), 40.f);
    EXPECT_FLOAT_EQ(hinge(kLegLowerL, 0).upperAngle(), 90.f);
    EXPECT_TRUE(hinge(kTorso, 0).enabled());
    EXPECT_FALSE(pc().isMan_Alone);
    seconds(2.1f);
    EXPECT_TRUE(under(kFootR, severed) && under(kFootL, severed)) << "cut parts leave 2 s later";

    // The right lower arm takes the right hand off the handlebar with it.
    pc().TouchEnemy(kArmLowerR);
    EXPECT_TRUE(part(kArmLowerR).isCutted);
    EXPECT_FALSE(hinge(kHandR, 0).enabled()) << "the right hand let go";
    EXPECT_TRUE(hinge(kHandR, 1).enabled()) << "and stays on its arm";
    // The hand goes to the container at once because its arm was hit, while the feet, hit
    // themselves, took 2 s.
    EXPECT_TRUE(under(kHandR, severed)) << "the hand is moved out at once";
    EXPECT_FALSE(pc().isMan_Alone);
    seconds(1.f);
    const float riderHeight = rider->find("Body")->position().y - rider->position().y;
    EXPECT_GT(riderHeight, 0.7f) << "one hand and the hip still hold him on the scooter";

    // The second arm: thrown off, the camera turns to his torso.
    pc().TouchEnemy(kArmLowerL);
    EXPECT_TRUE(pc().isMan_Alone);
    EXPECT_FALSE(hinge(kTorso, 0).enabled());
    // Hinge 1 is the grip on the left hand; on the right hand it is the joint to the arm and hinge
    // 0 is the grip.
    EXPECT_FALSE(hinge(kHandL, 1).enabled());
    EXPECT_FALSE(wheel().enabled());
    for (auto* rod : pc().SegwayWheels->getAll<DistanceJoint>()) EXPECT_FALSE(rod->enabled());
    EXPECT_TRUE(pc().SegwayBody->isDescendantOf(severed));
    EXPECT_TRUE(pc().SegwayWheels->isDescendantOf(severed));
    // The bodies were kept upright while he rode. Now that nobody steers, they may tumble.
    EXPECT_FALSE(rootBody().freezeRotation());
    EXPECT_FALSE(pc().SegwayBody->get<Body>()->freezeRotation());
    EXPECT_EQ(CameraFollow1::instance->target.get(), rider->find("Body"));
    EXPECT_EQ(logged("Gameover"), 0) << "losing both arms is not fatal";
    seconds(1.f);
    // Adds the distances along x and y, so it does not matter in which direction the two drift
    // apart.
    EXPECT_GT(std::abs(pc().SegwayBody->position().x - rider->find("Body")->position().x) +
                  std::abs(pc().SegwayBody->position().y - rider->find("Body")->position().y),
              0.5f)
        << "the scooter and the man part ways";
}

TEST_F(SegwayRig, BothArmsOutAlsoTakesTheFeetOff) {
    build();
    seconds(0.5f);
    pc().TouchEnemy(kHandR);
    seconds(0.25f);
    // The feet were never hit. They come off because the second hand's loss leaves both arms out.
    pc().TouchEnemy(kHandL);
    EXPECT_TRUE(part(kFootL).isCutted && part(kFootR).isCutted);
    EXPECT_TRUE(pc().isMan_Alone);
}

TEST_F(SegwayRig, AHitOnTheTorsoKillsAndBurstsIt) {
    build();
    seconds(0.5f);
    pc().TouchEnemy(kTorso);
    EXPECT_EQ(logged("Gameover"), 1);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_TRUE(part(kTorso).isExplorer);
    // The head is cut off by the torso's hit without bursting, which is why an explosion can still
    // burst it with a hit of its own.
    EXPECT_TRUE(part(kHead).isCutted);
    for (int limb : {kArmUpperR, kArmUpperL, kLegUpperR, kLegUpperL}) {
        EXPECT_TRUE(part(limb).isCutted);
        EXPECT_FALSE(hinge(limb, 0).enabled());
    }
    EXPECT_FALSE(part(kHead).myHingeJoints[0]->enabled());
    EXPECT_FALSE(part(kHead).mySpringJoints[0]->enabled());
    EXPECT_TRUE(rider->find("Body/Pieces")->activeInHierarchy()) << "the torso burst into fragments";
    EXPECT_FALSE(rider->find("Body")->getAll<Sprite>().front()->visible());
    // Both hands let go, which takes both feet off: the cut-out cries of the feet, the head and the
    // four upper limbs, and the torso's own before the level ended.
    EXPECT_EQ(cries().size(), 8u);
}

TEST_F(SegwayRig, TheRightThighIsFatalTheLeftOneOnlyBursts) {
    build();
    seconds(0.5f);
    pc().TouchEnemy(kLegUpperL);
    EXPECT_FALSE(gm().isGameOver);
    EXPECT_TRUE(part(kLegUpperL).isExplorer);
    EXPECT_TRUE(under(kLegLowerL, severed) && under(kFootL, severed));
    // Needs no wait, because a hit on the left thigh does not start the gate.
    pc().TouchEnemy(kLegUpperR);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_TRUE(part(kLegUpperR).isExplorer);
}

TEST_F(SegwayRig, AnUpperArmBurstsOnlyAfterTheGameIsOver) {
    build();
    seconds(0.5f);
    pc().TouchEnemy(kArmUpperR);
    EXPECT_FALSE(part(kArmUpperR).isExplorer);
    // The lower arm and hand leave at once although the upper arm itself does not burst yet.
    EXPECT_TRUE(under(kArmLowerR, severed) && under(kHandR, severed));
    pc().TouchEnemy(kHead);
    ASSERT_TRUE(gm().isGameOver);
    seconds(0.25f); // the head's hit closed the gate
    pc().TouchEnemy(kArmUpperL);
    EXPECT_TRUE(part(kArmUpperL).isExplorer);
}

TEST_F(SegwayRig, AnExplosionHitsEveryPartAndBurstsTheHeadOnce) {
    build();
    seconds(0.5f);
    // Sets the delay to 0 before the parts are hit; with 0.2 s, the first counted hit would shut
    // out those after it.
    pc().Explorer_BigBang();
    EXPECT_FLOAT_EQ(pc().Time_When_Accident_Delay, 0.f);
    EXPECT_EQ(logged("Gameover"), 1);
    // The order matters here: the torso's hit cuts the head, and a hit on a head already cut
    // bursts it.
    EXPECT_TRUE(part(kHead).isCutted) << "the torso's hit cut the head off";
    EXPECT_TRUE(part(kHead).isExplorer) << "and the head's own hit burst it";
    for (int n : {kArmUpperR, kArmUpperL, kLegUpperR, kLegUpperL}) EXPECT_TRUE(part(n).isExplorer);
    for (int n : {kArmLowerR, kHandR, kArmLowerL, kHandL, kLegLowerR, kFootR, kLegLowerL, kFootL})
        EXPECT_TRUE(part(n).isCutted) << n;
    // Taken after the explosion, so the comparison shows whether one more hit on the head adds a
    // cry.
    const auto criesSoFar = cries().size();
    pc().TouchEnemy(kHead);
    EXPECT_EQ(logged("Gameover"), 1);
    EXPECT_EQ(cries().size(), criesSoFar) << "a burst head does not burst again";
}

TEST_F(SegwayRig, AHeadHitKillsAtOnce) {
    build();
    seconds(0.5f);
    pc().TouchEnemy(kHead);
    EXPECT_TRUE(part(kHead).isCutted);
    // A first hit cuts the head and leaves it whole; bursting takes another one.
    EXPECT_FALSE(part(kHead).isExplorer);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_TRUE(pc().isMan_Alone) << "both hands let go, so he is thrown off";
}

TEST_F(SegwayRig, BloodlessHazardHitsThrowTheWholeManOffOnce) {
    GlobalValue::isBlood = false;
    build();
    seconds(0.5f);
    ASSERT_FALSE(pc().isBlood);
    // The lower arm would not be fatal with blood, but without it a hazard's hit there breaks the
    // whole man.
    pc().TouchEnemy_NoBloods(kArmLowerL);
    EXPECT_EQ(logged("body break"), 1);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_TRUE(pc().isMan_Alone);
    for (int i = 0; i < 14; ++i) EXPECT_FALSE(part(i).isCutted) << "nothing comes off without blood";
    EXPECT_FALSE(part(kHead).mySpringJoints[0]->enabled());
    // With the limits off the thighs swing freely, so he falls like a rag doll.
    EXPECT_FALSE(hinge(kLegUpperR, 0).useLimits());
    EXPECT_FALSE(hinge(kLegUpperL, 0).useLimits());
    EXPECT_FALSE(hinge(kFootR, 1).enabled());
    EXPECT_FALSE(hinge(kHandL, 1).enabled());
    ASSERT_EQ(cries().size(), 1u);
    EXPECT_EQ(cries()[0], pc().Ahh_Clips[5].name);

    pc().TouchEnemy_NoBloods(kHead);
    EXPECT_EQ(logged("body break"), 1) << "later hits do nothing: the game is over";
    EXPECT_FALSE(pc().Total_Blood_Effect->activeSelf());
    // The blood effect is off right after the hit and on 1.05 s later, so it has to come by itself
    // with no further call.
    seconds(1.05f);
    EXPECT_TRUE(pc().Total_Blood_Effect->activeSelf());
    EXPECT_EQ(rootBody().type(), BodyType::Dynamic);
    seconds(2.f);
    // Static bodies are not moved by gravity or contacts, so he stays put from here on. This is
    // read 3.05 s after the hit.
    EXPECT_EQ(rootBody().type(), BodyType::Static) << "he stops where he lies";
}

namespace {
struct ArrowCase {
    int part;
    // An arrow in the torso counts one and in the head two, so 6 torso arrows or 3 head arrows
    // reach the same total of 6.
    int arrowsToDie;
};
class BloodlessArrows : public SegwayRig, public ::testing::WithParamInterface<ArrowCase> {};
} // namespace

TEST_P(BloodlessArrows, ArrowsAreCountedAndTheHeadCountsTwice) {
    GlobalValue::isBlood = false;
    build();
    seconds(0.5f);
    const auto [where, toDie] = GetParam();
    // Stops one arrow short of death: 5 in the torso make 5, and 2 in the head make 4.
    for (int i = 1; i < toDie; ++i) pc().TouchArrow_NoBloods(where);
    EXPECT_FALSE(gm().isGameOver);
    // Each arrow he survives plays the first clip, one cry per arrow.
    EXPECT_EQ(cries(), std::vector<std::string>(std::size_t(toDie - 1), pc().Ahh_Clips[0].name));
    pc().TouchArrow_NoBloods(where);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(logged("Arrow killed me"), 1);
    EXPECT_EQ(logged("body break"), 1);
    EXPECT_EQ(logged("Gameover"), 1);
    // At least, not exactly, because breaking the body may add a cry after the fatal arrow's own.
    // The index toDie - 1 picks the arrow's.
    ASSERT_GE(cries().size(), std::size_t(toDie));
    EXPECT_EQ(cries()[std::size_t(toDie - 1)], pc().Ahh_Clips[3].name) << "the fatal arrow's cry";
    // Once the game is over a further arrow must not kill him again.
    pc().TouchArrow_NoBloods(where);
    EXPECT_EQ(logged("Arrow killed me"), 1);
}

INSTANTIATE_TEST_SUITE_P(SegwayRig, BloodlessArrows,
                         ::testing::Values(ArrowCase{kTorso, 6}, ArrowCase{kHead, 3}));

TEST_F(SegwayRig, BothLegsCutOnLandingsWhileTheyHoldThenNothing) {
    build();
    seconds(0.5f);
    // Called directly, with no landing and no time between the calls. The right leg goes first and
    // the left one next.
    pc().Cut_Foot_When_Grounded();
    EXPECT_TRUE(pc().isLeg_out_R);
    EXPECT_FALSE(pc().isLeg_out_L);
    pc().Cut_Foot_When_Grounded();
    EXPECT_TRUE(pc().isLeg_out_L);
    const auto before = cries().size();
    pc().Cut_Foot_When_Grounded();
    EXPECT_EQ(cries().size(), before) << "with both legs out a hard landing cuts and plays nothing";
}

TEST_F(SegwayRig, AnInjuryThatReachesAPartAlreadyGoneGoesOnQuietlyWithoutIt) {
    build();
    seconds(0.5f);
    part(kHandR).entity()->destroy();
    // One frame lets the destruction take effect, so the hit finds the hand gone and not merely
    // marked for removal.
    frames(1);
    // This injury normally also opens the right hand's grip and moves the hand out, so it is sure
    // to reach for the missing part.
    pc().TouchEnemy(kArmLowerR);
    EXPECT_EQ(logged("PlayerController: no body part " + std::to_string(kHandR)), 0)
        << "a part he had and lost is no fault of the template";
    EXPECT_TRUE(part(kArmLowerR).isCutted) << "the rest of the injury still happens";
    seconds(0.5f);
    EXPECT_EQ(logged("Gameover"), 0);
}
